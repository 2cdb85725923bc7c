#include "ui/main_window.h"

#include <QCloseEvent>

#include "station_link/server.h"
#include "store/prompt/operator_prompt.h"

MainWindow::MainWindow(Server& server, QWidget* parent) : QMainWindow(parent), server_(server) {
  setObjectName(QStringLiteral("frmprincipal_adm"));
  resize(1024, 700);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  const bool confirmed = server_.prompt().ask(PromptMessage(QStringLiteral("frmprincipal_adm"), QStringLiteral("MsgBox77"))
                                                  .withTitle(QStringLiteral("MsgBox1_5"))
                                                  .withIcon(PromptIcon::Question));
  if (!confirmed) {
    event->ignore();
    return;
  }
  server_.shutdown();
  event->accept();
}
