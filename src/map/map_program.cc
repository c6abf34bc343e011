#include "map/map_program.h"

#include <fstream>

#include "map/site_reader.h"
#include "map/site_svg.h"

int runMapProgram(const std::filesystem::path& directory, std::ostream& out, std::ostream& err) {
  try {
    const std::string svg = renderSiteSvg(readRunSite(directory));
    const std::filesystem::path path = directory / "tarnwick-map.svg";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!(file << svg) || !file.flush()) throw MapError("cannot write " + path.string());
    out << "Site picture written to " << std::filesystem::absolute(path).lexically_normal().string() << "\n";
    return 0;
  } catch (const MapError& error) {
    err << "tarnwick-map: " << error.what() << "\n";
    return 1;
  }
}
