/*
 * Shows the stations' chat messages in one reusable window and their notices in warning boxes that
 * do not block. connectStationEvents creates the window, routes chatMessageReceived to
 * showMessage, and answers each notice with a box whose closing is reported back to the link along
 * with that notice's terminal.
 */
#include "ui/stations/station_events_view.h"

#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "station_link/station_link.h"
#include "store/language/language_file.h"

namespace {
const QString kSection = QStringLiteral("frmmsg_mail");
}

StationMessageWindow::StationMessageWindow(const Language& language, QWidget* parent)
    : QWidget(parent, Qt::Window),
      name_(new QLabel(this)),
      nick_(new QLabel(this)),
      code_(new QLabel(this)),
      card_(new QLabel(language.text(kSection, QStringLiteral("lblcartao")), this)),
      lines_(new QTextEdit(this)) {
  setObjectName(kSection);
  setWindowTitle(language.text(kSection, QStringLiteral("TituloForm")));
  name_->setObjectName(QStringLiteral("txtnome"));
  nick_->setObjectName(QStringLiteral("txtnick"));
  code_->setObjectName(QStringLiteral("txtcodigo"));
  card_->setObjectName(QStringLiteral("lblcartao"));
  lines_->setObjectName(QStringLiteral("txtmensagens"));
  lines_->setReadOnly(true);
  auto* form = new QFormLayout;
  form->addRow(language.text(kSection, QStringLiteral("lblnome")), name_);
  form->addRow(language.text(kSection, QStringLiteral("lblnick")), nick_);
  form->addRow(language.text(kSection, QStringLiteral("lblcodigo")), code_);
  auto* close = new QPushButton(language.text(kSection, QStringLiteral("cmdfechar")), this);
  close->setObjectName(QStringLiteral("cmdfechar"));
  // Hiding rather than closing keeps the window and its accumulated text for the next message.
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(card_);
  layout->addWidget(lines_);
  layout->addWidget(close);
  card_->hide();
  resize(420, 300);
}

// The sender fields are replaced on each message while the line is appended at the end, even if
// the operator moved the cursor, so earlier lines stay; carriage returns are stripped so that only
// line feeds break lines.
void StationMessageWindow::showMessage(const ChatNotice& n) {
  name_->setText(n.name);
  nick_->setText(n.nick);
  code_->setText(n.code);
  card_->setVisible(n.cardRequest);
  lines_->moveCursor(QTextCursor::End);
  lines_->insertPlainText(QString(n.line).remove(u'\r'));
  show();
  raise();
}

QString StationMessageWindow::text() const { return lines_->toPlainText(); }

void connectStationEvents(StationLink& link, const Language& language, QWidget* parent) {
  auto* messages = new StationMessageWindow(language, parent);
  QObject::connect(&link, &StationLink::chatMessageReceived, messages, &StationMessageWindow::showMessage);
  // The lambda holds language and link by reference, so both must outlive parent, which is the
  // connection's context object.
  QObject::connect(&link, &StationLink::stationNoticeReceived, parent,
                   [parent, &language, &link](const StationNotice& notice) {
    // Not modal: the station link goes on while the box is open. The station's own texts take the
    // main window's common title; the server's messages their own title.
    const QString section = QStringLiteral("frmprincipal_adm");
    // A structured message takes its title from its own section and effective title key and its
    // text from render; a plain notice shows its raw text under frmprincipal_adm's MsgBox1_5.
    const QString title = notice.message ? language.text(notice.message->section, notice.message->effectiveTitleKey())  // language-keys: dynamic
                                         : language.text(section, QStringLiteral("MsgBox1_5"));
    const QString text = notice.message ? language.render(*notice.message) : notice.text;
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The terminal is captured by value because the notice is gone by the time the box finishes;
    // WA_DeleteOnClose frees each box afterwards.
    QObject::connect(box, &QMessageBox::finished, &link, [&link, t = notice.terminal] { link.stationNoticeClosed(t); });
    // open returns at once, so the handler does not wait for the operator.
    box->open();
  });
}
