#pragma once

#include <string>

namespace engine {

// Finds font files. A name that is an existing file is used as it is; a name
// that looks like a path (has a folder or a font file extension) but is not a
// file is not found; anything else is a family name that fontconfig matches
// to its best scalable font, so an unknown family still gives the system's
// default face. Family results are cached for the process. Thread-safe.
class FontLocator {
public:
    // The font file's path, or empty when there is none.
    static std::string locate(const std::string& fontName);
};

} // namespace engine
