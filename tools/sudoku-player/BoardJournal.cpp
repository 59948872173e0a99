#include "BoardJournal.h"

#include <fstream>
#include <sstream>

BoardJournal::~BoardJournal()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool BoardJournal::open(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void BoardJournal::write(const std::string& kind, const std::string& value)
{
    if (file_ == nullptr)
        return;
    std::fprintf(file_, "%s %s\n", kind.c_str(), value.c_str());
    // In the kernel's hands, a kill of this process loses nothing.
    std::fflush(file_);
}

std::string BoardJournal::boardText(const SudokuGrid& board)
{
    std::string text;
    for (const auto& row : board.cells) {
        for (const int digit : row)
            text += static_cast<char>('0' + digit);
    }
    return text;
}

std::vector<BoardJournal::Entry> BoardJournal::read(const std::string& path)
{
    std::vector<Entry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry entry;
        fields >> entry.kind >> entry.value;
        // A kill can cut the last line short.
        if (in.eof() && !line.empty())
            break;
        entries.push_back(entry);
    }
    return entries;
}
