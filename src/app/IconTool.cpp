// fieldops_icons: draws the game's icon (Art.h) in each size asked for and writes it as
// OUTDIR/NxN/apps/NAME.png, the layout of a freedesktop icon theme, for the install. The build
// runs it: fieldops_icons OUTDIR NAME SIZE...
#include <cstdio>
#include <string>

#include "app/Art.h"
#include "platform/core/InputText.h"
#include "platform/render/Screenshot.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: fieldops_icons OUTDIR NAME SIZE...\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string name = argv[2];
  for (int i = 3; i < argc; ++i) {
    std::string error;
    const auto size = fo::ReadWholeNumber(argv[i], 1, 1024, "an icon's size", error);
    if (!size) {
      std::fprintf(stderr, "fieldops_icons: %s\n", error.c_str());
      return 2;
    }
    const int pixels = static_cast<int>(*size);
    const std::string side = std::to_string(pixels);
    const std::string path = folder + "/" + side + "x" + side + "/apps/" + name + ".png";
    const fo::FramePixels icon{pixels, pixels, fo::DrawGameIcon(pixels)};
    if (!fo::WriteRgbaPng(path, icon, error)) {
      std::fprintf(stderr, "fieldops_icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
