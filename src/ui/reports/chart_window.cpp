#include "ui/reports/chart_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QValueAxis>
#include <QVBoxLayout>

#include "reports/chart_data.h"
#include "station_link/server.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/translate_window.h"

namespace {

const QString kSection = QStringLiteral("frmgrafico");

// A bar chart of labelled values.
void bars(QChart* chart, const QStringList& labels, const QList<qreal>& values, const QString& name) {
  auto* set = new QBarSet(name);
  set->append(values);
  auto* series = new QBarSeries;
  series->append(set);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(labels);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto* y = new QValueAxis;
  y->setMin(0);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
}

}  // namespace

ChartWindow::ChartWindow(Server& server, const PeriodFilter& period, std::pair<int, int> month, QWidget* parent)
    : QDialog(parent), server_(server), period_(period), month_(month) {
  setObjectName(kSection);
  auto* layout = new QVBoxLayout(this);
  cmbgrafico_ = new QComboBox(this);
  cmbgrafico_->setObjectName(QStringLiteral("cmbgrafico"));
  layout->addWidget(cmbgrafico_);
  view_ = new QChartView(this);
  view_->setObjectName(QStringLiteral("Grafico"));
  view_->setRenderHint(QPainter::Antialiasing);
  layout->addWidget(view_, 1);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdsalvar_png", &ChartWindow::savePng);
  widgets::button(this, buttons, "cmdimprimir", &ChartWindow::print);
  buttons->addStretch();
  widgets::button(this, buttons, "cmdfechar", &QDialog::close);
  Traduzir_Janela(this, server_.language(), server_.regional());
  for (int n = 1; n <= 4; ++n) cmbgrafico_->addItem(server_.language().text(kSection, QStringLiteral("Grafico%1").arg(n)));
  connect(cmbgrafico_, &QComboBox::currentIndexChanged, this, &ChartWindow::draw);
  resize(900, 560);
  draw();
}

QString ChartWindow::say(const QString& key) const { return server_.language().text(kSection, key); }  // language-keys: dynamic

void ChartWindow::showKind(Kind kind) { cmbgrafico_->setCurrentIndex(int(kind)); }

void ChartWindow::draw() {
  auto* chart = new QChart;
  chart->setTitle(cmbgrafico_->currentText());
  Database& db = server_.database();
  const Kind kind = Kind(std::max(0, cmbgrafico_->currentIndex()));
  switch (kind) {
    case Kind::SessionsPerTerminal: {
      QStringList labels;
      QList<qreal> values;
      for (const auto& [terminal, sessions] : chart_data::sessionsPerTerminal(db, period_)) {
        labels << terminal;
        values << sessions;
      }
      bars(chart, labels, values, say(QStringLiteral("String1")));
      break;
    }
    case Kind::SessionsByWeekdayHour:
    case Kind::RevenueByWeekdayHour: {
      const auto cells = chart_data::byWeekdayAndHour(db, period_, kind == Kind::RevenueByWeekdayHour);
      for (int day = 0; day < 7; ++day) {
        auto* line = new QLineSeries;
        line->setName(server_.language().text(QStringLiteral("frmauxiliar_administrativo"), QStringLiteral("DiaSemana%1").arg(day + 1)));  // language-keys: dynamic
        for (int hour = 0; hour < 24; ++hour) line->append(hour, cells[day][hour]);
        chart->addSeries(line);
      }
      chart->createDefaultAxes();
      if (auto axes = chart->axes(Qt::Horizontal); !axes.isEmpty()) {
        static_cast<QValueAxis*>(axes.front())->setRange(0, 24);  // ticks on the even hours
        static_cast<QValueAxis*>(axes.front())->setTickCount(13);
        static_cast<QValueAxis*>(axes.front())->setLabelFormat(QStringLiteral("%d h"));
      }
      break;
    }
    case Kind::RevenuePerDay: {
      const auto days = chart_data::revenuePerDay(db, month_.first, month_.second, period_.dayFirst);
      QStringList labels;
      QList<qreal> values;
      for (std::size_t d = 0; d < days.size(); ++d) {
        labels << QString::number(d + 1);
        values << days[d];
      }
      chart->setTitle(cmbgrafico_->currentText() + QStringLiteral(" - %1/%2").arg(month_.second, 2, 10, QLatin1Char('0')).arg(month_.first));
      bars(chart, labels, values, say(QStringLiteral("String2")));
      break;
    }
  }
  QChart* old = view_->chart();
  view_->setChart(chart);
  delete old;
}

void ChartWindow::savePng() {
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.png"), QStringLiteral(".png"));
  if (path.isEmpty()) return;
  if (!view_->grab().save(path, "PNG"))
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
}

void ChartWindow::print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  if (!targets_.pdfPath.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(targets_.pdfPath);
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Warning));
    return;
  }
  view_->render(&painter);
}
