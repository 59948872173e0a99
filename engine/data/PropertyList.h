#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

class Array;
class Dictionary;
class Ref;

// XML property lists (Apple's plist 1.0): dict, array, string, integer, real,
// true, false, date and data, mapped to Dictionary, Array, String, Integer,
// Real, Boolean, Date and Data.
//
// Reading never loads anything but the given bytes: no network, no DTD, no
// entities (a document that declares entities is refused). A document that
// is not well-formed XML or holds no property list value reads as null with
// one error line; inside a good document a bad entry (unknown element, key
// without value, unreadable number, date or data) is skipped and the skips
// are summed up in one warning line.
class PropertyList {
public:
    // The root value, auto-released, or null. nameForLog names the source in log lines.
    static Ref* parse(std::span<const std::uint8_t> bytes, const std::string& nameForLog);
    // Read through FileUtils::fullPathForFilename; null with one log line
    // when the file is missing, unreadable, malformed or of another root type.
    static Dictionary* dictionaryFromFile(const std::string& file);
    static Array* arrayFromFile(const std::string& file);

    // The document as Apple's tools write it: XML header, DOCTYPE, tab
    // indentation. Values of other classes are reported and left out; an
    // unsupported root gives an empty string. Text that XML cannot hold
    // (control characters, broken UTF-8) is replaced with U+FFFD.
    static std::string serialize(const Ref& root);
    // Writes to `path` as given (not resolved through FileUtils) through
    // DurableFile, so readers never see half a file and no symlink is followed.
    // False with one log line on failure, leaving any previous file intact.
    static bool writeFile(const Ref& root, const std::string& path);
};

} // namespace engine
