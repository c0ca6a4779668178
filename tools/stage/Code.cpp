// code / decode: a stage document as a stage code, and back. A code is outside input: a bad
// one gets one line and exit 2, and no file is touched.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/StageInfo.h"
#include "stage/Commands.h"
#include "stage/StageCode.h"
#include "stage/StageFile.h"

namespace stagetool {

int code(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: lumenshot-stage code FILE\n");
    return kExitUsage;
  }
  auto doc = readDocument(args[0]);
  if (!doc) return kExitUsage;
  StageInfo info;
  StageFile::Read(*doc, info);
  if (std::string why = StageCode::PlayableFault(info); !why.empty()) {
    std::fprintf(stderr, "lumenshot-stage code: '%s' is not a playable stage: %s\n", args[0].c_str(), why.c_str());
    return kExitFailed;
  }
  std::printf("%s\n", StageCode::Encode(info).c_str());
  return kExitOk;
}

int decode(const std::vector<std::string>& args) {
  std::string text, out;
  bool extra = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
    else if (text.empty()) text = args[i];
    else extra = true;
  }
  if (text.empty() || extra) {
    std::fprintf(stderr, "usage: lumenshot-stage decode CODE [--out FILE]\n");
    return kExitUsage;
  }
  StageCode::Decoded d = StageCode::Decode(StageCode::FromPaste(text));
  if (!d) {
    std::fprintf(stderr, "lumenshot-stage decode: %s (%s)\n", std::string(StageCode::Message(d.fault)).c_str(),
                 d.detail.c_str());
    return kExitUsage;
  }
  const std::string doc = StageFile::Write(d.stage);
  if (out.empty()) {
    std::fwrite(doc.data(), 1, doc.size(), stdout);
    std::printf("\n");
    return kExitOk;
  }
  // Beside the target, then renamed over it: a failed write leaves the old file whole.
  const std::string temp = out + ".part";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << doc << '\n';
    f.close();
    if (!f) {
      std::fprintf(stderr, "lumenshot-stage decode: cannot write '%s'\n", out.c_str());
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return kExitUsage;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, out, ec);
  if (ec) {
    std::fprintf(stderr, "lumenshot-stage decode: cannot write '%s': %s\n", out.c_str(), ec.message().c_str());
    std::filesystem::remove(temp, ec);
    return kExitUsage;
  }
  std::printf("%s: written\n", out.c_str());
  return kExitOk;
}

}  // namespace stagetool
