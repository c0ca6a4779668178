# Thin wrapper over CMake presets. `make test` and `make play` are all a newcomer needs.
JOBS ?= $(shell nproc)
SETUP_STAMP := build/.setup-done

.PHONY: play test test-asan bench bench-check fuzz package setup build build-release clean web serve-web test-web

setup:
	@./scripts/setup.sh

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	@./scripts/play.sh build/default

test: build
	@ctest --preset default

test-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan

bench: build-release
	@./build/release/bench/lumenshot-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

bench-check: build-release
	@./scripts/bench-check.sh build/release/bench/lumenshot-bench

# The .deb of a release build; its library dependencies come from dpkg-shlibdeps.
package: build-release
	@cd build/release && cpack --config CPackConfig.cmake -B package

fuzz: setup
	@./scripts/fuzz.sh

# The browser build: Emscripten and the libraries from Debian source (scripts/setup.sh web,
# scripts/web-deps.sh), the install icons drawn by the native lumenshot-art, the page in build/web.
# Emscripten's tools need Debian's node modules, which a Node from elsewhere does not look for.
web serve-web test-web: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web:
	@./scripts/setup.sh web
	@JOBS=$(JOBS) ./scripts/web-deps.sh
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS) --target lumenshot-art lumenshot-stage
	@emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DLUMEN_ART_TOOL=$(CURDIR)/build/default/tools/lumenshot-art >/dev/null
	@cmake --build build/web-cmake -j $(JOBS)
	@[ -f build/web/settings.ini ] || cp src/app/web/settings.ini build/web/settings.ini
	@echo "web: the page is in build/web (make serve-web to play it here)"

serve-web: web
	@./scripts/serve-web.py --dir build/web --port $${PORT:-8080}

test-web: web
	@cd tests/web && node web.test.mjs

clean:
	rm -rf build
