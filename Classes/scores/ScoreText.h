#pragma once

#include <string>
#include <vector>

// Appends to fields the non-empty pieces of text between occurrences of the
// whole delimiter; characters of the delimiter at the start are skipped.
void split(const std::string& text, std::vector<std::string>& fields, const std::string& delimiter);

// text with the first count occurrences of from replaced by to, left to
// right; count -1 replaces all. An empty from leaves text as it is.
std::string m_replace(const std::string& text, const std::string& from, const std::string& to, int count);
