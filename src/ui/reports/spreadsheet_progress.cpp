/*
 * Builds a small dialog with a caption and a progress bar from 0 to 100, translated by object
 * name; the export pushes percentages through setProgress.
 */
#include "ui/reports/spreadsheet_progress.h"

#include <QProgressBar>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "ui/cash/widget_builders.h"
#include "ui/translate_window.h"

SpreadsheetProgress::SpreadsheetProgress(Server& server, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmprogresso_excel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(widgets::label(this, "lblprogresso"));
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("Progresso"));
  bar_->setRange(0, 100);
  layout->addWidget(bar_);
  Traduzir_Janela(this, server.language(), server.regional());
  setMinimumWidth(360);
}

// QProgressBar ignores values outside 0..100 and keeps the previous one.
void SpreadsheetProgress::setProgress(int percent) { bar_->setValue(percent); }
