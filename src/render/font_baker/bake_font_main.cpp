// font_baker FONT.ttf OUT: bakes the label font at build time into the bytes the game embeds.
#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/font_baker/font_bake.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: font_baker FONT.ttf OUT\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::vector<std::uint8_t> font((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    const std::vector<std::uint8_t> bake = render::SaveBakedFont(render::BakeFont(font));
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bake.data()), static_cast<std::streamsize>(bake.size()));
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& failure) {
    std::cerr << "font_baker: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
