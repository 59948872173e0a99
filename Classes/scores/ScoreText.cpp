#include "scores/ScoreText.h"

#include <utility>

void split(const std::string& text, std::vector<std::string>& fields, const std::string& delimiter)
{
    std::string::size_type start = text.find_first_not_of(delimiter);
    while (start < text.size()) {
        const std::string::size_type end = delimiter.empty() ? std::string::npos : text.find(delimiter, start);
        std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!field.empty())
            fields.push_back(std::move(field));
        if (end == std::string::npos)
            break;
        start = end + delimiter.size();
    }
}

std::string m_replace(const std::string& text, const std::string& from, const std::string& to, int count)
{
    if (from.empty())
        return text;
    std::string result;
    std::string::size_type position = 0;
    for (int replaced = 0; count == -1 || replaced < count; ++replaced) {
        const std::string::size_type found = text.find(from, position);
        if (found == std::string::npos)
            break;
        result.append(text, position, found - position).append(to);
        position = found + from.size();
    }
    return result.append(text, position, std::string::npos);
}
