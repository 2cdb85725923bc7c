/*
 * Builds and reads the period group. build lays out the three radio choices with their date fields
 * and sets the defaults. fill copies the choice and every field's text into a ReportRequest, and
 * text renders the period for a report heading.
 */
#include "ui/reports/period_controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "station_link/server.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "ui/cash/widget_builders.h"

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  // Each date field is as wide as the pattern string in its font plus 12 pixels.
  e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
  return e;
}

}  // namespace

PeriodControls PeriodControls::build(QWidget* parent, const Server& server) {
  PeriodControls p;
  p.group = new QGroupBox(parent);
  p.group->setObjectName(QStringLiteral("fraperiodo"));
  auto* grid = new QGridLayout(p.group);
  p.opttodas_datas = widgets::option(p.group, grid, "opttodas_datas");
  grid->addWidget(p.opttodas_datas, 0, 0, 1, 4);
  p.optdata = widgets::option(p.group, grid, "optdata");
  grid->addWidget(p.optdata, 1, 0);
  p.txtdata = lineEdit(p.group, "txtdata");
  p.txtdata2 = lineEdit(p.group, "txtdata2");
  grid->addWidget(p.txtdata, 1, 1);
  grid->addWidget(widgets::label(p.group, "lbla"), 1, 2);
  grid->addWidget(p.txtdata2, 1, 3);
  p.optmes_ano = widgets::option(p.group, grid, "optmes_ano");
  grid->addWidget(p.optmes_ano, 2, 0);
  p.txtmes = lineEdit(p.group, "txtmes");
  grid->addWidget(p.txtmes, 2, 1);
  const QDate today = server.clock().today();
  // addDays(1 - day) steps back to the first of the month, so day 17 moves back 16 days to day 1;
  // the range ends today.
  p.txtdata->setText(stored::date(today.addDays(1 - today.day()), server.regional()));
  p.txtdata2->setText(stored::date(today, server.regional()));
  // The month field uses the MM/yyyy form.
  p.txtmes->setText(today.toString(QStringLiteral("MM/yyyy")));
  p.optmes_ano->setChecked(true);
  return p;
}

void PeriodControls::fill(ReportRequest& request) const {
  // Range takes precedence over month; with neither checked, the mode is all dates.
  request.mode = optdata->isChecked()      ? PeriodMode::Range
                 : optmes_ano->isChecked() ? PeriodMode::Month
                                           : PeriodMode::AllDates;
  // All three texts are copied whatever the mode is.
  request.first = txtdata->text();
  request.second = txtdata2->text();
  request.month = txtmes->text();
}

QString PeriodControls::text(const QString& rangeJoint) const {
  if (optdata->isChecked()) return txtdata->text() + rangeJoint + txtdata2->text();
  if (optmes_ano->isChecked()) return txtmes->text();
  // All dates give an empty period text.
  return {};
}
