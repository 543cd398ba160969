// Writes the web app's icons, drawn by the game's art code: `fieldops_icons DIR` makes
// DIR/icon-192.png, DIR/icon-512.png and DIR/icon-maskable-512.png. Run by the web build (under
// Node) for the page's manifest.
#include <cstdio>
#include <string>

#include "app/Art.h"
#include "platform/render/Screenshot.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fieldops_icons DIR\n");
    return 2;
  }
  struct Icon {
    const char* name;
    int size;
    bool fullBleed;
  };
  for (const Icon& icon : {Icon{"icon-192.png", 192, false}, Icon{"icon-512.png", 512, false},
                           Icon{"icon-maskable-512.png", 512, true}}) {
    fo::FramePixels pixels;
    pixels.width = icon.size;
    pixels.height = icon.size;
    pixels.rgba = fo::DrawAppIcon(icon.size, icon.fullBleed);
    std::string error;
    const std::string path = std::string(argv[1]) + "/" + icon.name;
    if (!fo::WritePng(path, pixels, error)) {
      std::fprintf(stderr, "fieldops_icons: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
