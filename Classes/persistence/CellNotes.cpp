#include "persistence/CellNotes.h"

std::string CellNotes::text() const
{
    std::string out = std::to_string(row) + ";" + std::to_string(col) + ";";
    for (int note : notes)
        out += std::to_string(note) + ",";
    return out + ";";
}
