#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

// One trip row of the printed table.
struct TripPageRow
{
    std::array<QString, 9> cells;
    int height = 500; // twips
    bool struck = false;
};

// The content of one trip page: the header line and the table's rows.
struct TripPage
{
    int number = 1;
    QString header;
    std::array<int, 9> columnWidths {};
    std::optional<double> narrowedWidth; // the table's width when the left border is above 0
    int headerRowHeight = 500;
    std::vector<TripPageRow> rows;

    // The table's height: header row, the hidden empty row, the trip rows and 5 twips.
    int gridHeight() const
    {
        int h = headerRowHeight + 5;
        for (const TripPageRow &r : rows)
            h += r.height;
        return h;
    }
};
