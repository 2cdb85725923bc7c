/*
 * Shows the session clock's list of terminating sessions in a read-only table without selection,
 * with a spin box that sets how many rows that list holds. The view uses the clock's model
 * directly, so it follows the clock's changes. The spin box accepts 0 to kMostRows.
 */
#include "ui/sessions/terminating_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "sessions/session_clock.h"
#include "station_link/server.h"
#include "station_link/station_sessions.h"

namespace {
constexpr int kMostRows = 255;
}  // namespace

TerminatingPanel::TerminatingPanel(Server& server, QWidget* parent) : QGroupBox(parent) {
  setObjectName(QStringLiteral("fraterminando"));
  SessionClock& clock = server.sessions().sessionClock();
  auto* layout = new QVBoxLayout(this);
  auto* view = new QTableView(this);
  view->setObjectName(QStringLiteral("tab_terminando"));
  view->setModel(&clock.terminating());
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(view);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("lblmicros"));
  auto* rows = new QSpinBox(this);
  rows->setObjectName(QStringLiteral("txtmicros"));
  rows->setRange(0, kMostRows);
  // The first value is set before the connection below, so it triggers no tick.
  rows->setValue(clock.terminatingRows());
  label->setBuddy(rows);
  row->addWidget(label);
  row->addWidget(rows);
  row->addStretch(1);
  layout->addLayout(row);
  // Each change is stored in the clock and followed right away by a tick, so the rows are
  // recomputed with the new count.
  connect(rows, &QSpinBox::valueChanged, this, [&clock](int n) {
    clock.setTerminatingRows(n);
    clock.tick();
  });
}
