# Thin wrapper over CMake presets. `make test` and `make play` are all a newcomer needs.
JOBS ?= $(shell nproc)
SETUP_STAMP := build/.setup-done

.PHONY: play test test-asan bench bench-check fuzz package setup build build-release clean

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

clean:
	rm -rf build
