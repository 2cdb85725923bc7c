#pragma once

#include <QColor>

class QMainWindow;
class QTableView;
class TerminalGridModel;
class TerminalTable;
enum class RowColour : quint8;

// The colour of a row state (the grid paints column 0 white on it, column 13 in it).
QColor rowStateColour(RowColour state);

// Shows the core grid model in the main window's view tab_rede (created as the central widget
// when the window has none yet), with the row colours, hidden columns and row selection; the
// customer's name and the duration are shown whole from the terminals' records.
QTableView* installTerminalGrid(QMainWindow& window, TerminalGridModel& model, const TerminalTable& table);
