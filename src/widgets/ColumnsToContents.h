#pragma once

#include <QHeaderView>
#include <QTableView>

// Every column of table as wide as its caption and its widest text (measured
// over the first thousand rows), as rows come and go: no text is cut, and
// columns wider than the window scroll.
inline void SizeColumnsToContents(QTableView* table)
{
    QHeaderView* columns = table->horizontalHeader();
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
}
