/*
 * Draws one of four charts over a period or month, chosen in cmbgrafico. The figures are read on a
 * worker thread through a separate database connection, and only one read runs at a time. A change
 * of chart during a read sets redraw_, and the read that ends starts a new one instead of
 * rendering. Each render replaces the view's chart and emits drawn(). The chart can be saved as
 * PNG or printed.
 */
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

#include <sqlite3.h>

#include "reports/chart_data.h"
#include "reports/worker_connection.h"
#include "store/database/database.h"
#include "station_link/server.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/reports/background_job.h"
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
  // The value axis is pinned at 0 at the bottom.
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
  // The combo index and Kind are cast to each other directly, so item n-1 must be the chart of
  // Kind n-1. The signal is connected after the items are added, so the first selection does not
  // draw; the explicit draw() below does.
  for (int n = 1; n <= 4; ++n) cmbgrafico_->addItem(server_.language().text(kSection, QStringLiteral("Grafico%1").arg(n)));
  connect(cmbgrafico_, &QComboBox::currentIndexChanged, this, &ChartWindow::draw);
  resize(900, 560);
  draw();
}

QString ChartWindow::say(const QString& key) const { return server_.language().text(kSection, key); }  // language-keys: dynamic

void ChartWindow::showKind(Kind kind) { cmbgrafico_->setCurrentIndex(int(kind)); }

ChartWindow::~ChartWindow() {
  // Interrupting the worker connection's running query lets the read end early when the window
  // goes away.
  if (connection_) sqlite3_interrupt(connection_->handle());
}

void ChartWindow::draw() {
  if (connection_) {
    redraw_ = true;  // drawn when the figures being read arrive
    return;
  }
  // max(0, …) turns the -1 of an empty combo into the first kind.
  const Kind kind = Kind(std::max(0, cmbgrafico_->currentIndex()));
  auto figures = std::make_shared<chart_data::Figures>();
  auto error = std::make_shared<QString>();
  try {
    // workerConnection may throw; its message is kept in `error` for the prompt below.
    connection_ = workerConnection(server_.database());
  } catch (const DatabaseError& e) {
    *error = e.message();
  }
  if (!connection_) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox3")).thenText(QStringLiteral("\n") + *error).withIcon(PromptIcon::Critical));
    return;
  }
  // The busy cursor stays until the completion callback.
  setCursor(Qt::BusyCursor);
  background_job::start(
      this,
      [db = connection_, figures, error, kind, period = period_, month = month_](std::atomic<int>&) {
        try {
          *figures = chart_data::figures(*db, kind, period, month);
        } catch (const DatabaseError& e) {
          *error = e.message();
        }
      },
      {},
      [this, figures, error, kind] {
        // connection_ is cleared first, since draw() refuses to start while it is set.
        connection_.reset();
        unsetCursor();
        // These figures are dropped and the kind chosen now is read afresh.
        if (redraw_) {
          redraw_ = false;
          draw();
          return;
        }
        // After an error the chart is still rendered, from figures that stay default-built if the
        // read threw before assigning them.
        if (!error->isEmpty())
          server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox3")).thenText(QStringLiteral("\n") + *error).withIcon(PromptIcon::Critical));
        render(kind, *figures);
        Q_EMIT drawn();
      });
}

void ChartWindow::render(Kind kind, const chart_data::Figures& figures) {
  auto* chart = new QChart;
  // The combo text of the kind is the chart title.
  chart->setTitle(cmbgrafico_->itemText(int(kind)));
  switch (kind) {
    case Kind::SessionsPerTerminal: {
      QStringList labels;
      QList<qreal> values;
      for (const auto& [terminal, sessions] : figures.terminals) {
        labels << terminal;
        values << sessions;
      }
      bars(chart, labels, values, say(QStringLiteral("String1")));
      break;
    }
    case Kind::SessionsByWeekdayHour:
    case Kind::RevenueByWeekdayHour: {
      // One line per weekday, named DiaSemana1 to DiaSemana7, with 24 hourly points each.
      for (int day = 0; day < 7; ++day) {
        auto* line = new QLineSeries;
        line->setName(server_.language().text(QStringLiteral("frmauxiliar_administrativo"), QStringLiteral("DiaSemana%1").arg(day + 1)));  // language-keys: dynamic
        for (int hour = 0; hour < 24; ++hour) line->append(hour, figures.weekHours[std::size_t(day)][std::size_t(hour)]);
        chart->addSeries(line);
      }
      chart->createDefaultAxes();
      if (auto axes = chart->axes(Qt::Horizontal); !axes.isEmpty()) {
        // A range of 0 to 24 with 13 ticks places a tick every 2 hours: 0, 2, …, 24.
        static_cast<QValueAxis*>(axes.front())->setRange(0, 24);  // ticks on the even hours
        static_cast<QValueAxis*>(axes.front())->setTickCount(13);
        static_cast<QValueAxis*>(axes.front())->setLabelFormat(QStringLiteral("%d h"));
      }
      break;
    }
    case Kind::RevenuePerDay: {
      QStringList labels;
      QList<qreal> values;
      for (std::size_t d = 0; d < figures.days.size(); ++d) {
        // The bar labels are 1-based day numbers.
        labels << QString::number(d + 1);
        values << figures.days[d];
      }
      // Appends month_.second padded to two digits, then month_.first. Example: {year, 7} gives "
      // - 07/year".
      chart->setTitle(chart->title() + QStringLiteral(" - %1/%2").arg(month_.second, 2, 10, QLatin1Char('0')).arg(month_.first));
      bars(chart, labels, values, say(QStringLiteral("String2")));
      break;
    }
  }
  QChart* old = view_->chart();
  view_->setChart(chart);
  // setChart releases the old chart without deleting it, so it is deleted here after the swap.
  delete old;
}

void ChartWindow::savePng() {
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.png"), QStringLiteral(".png"));
  if (path.isEmpty()) return;
  // grab() renders the view widget as shown; a failed save gives MsgBox1.
  if (!view_->grab().save(path, "PNG"))
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
}

void ChartWindow::print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  // When a PDF path is set, the output goes to that file; otherwise it goes to the default printer
  // with no dialog.
  if (!targets_.pdfPath.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(targets_.pdfPath);
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Warning));
    return;
  }
  // The view is painted onto the page, and the page is finished when the painter is destroyed.
  view_->render(&painter);
}
