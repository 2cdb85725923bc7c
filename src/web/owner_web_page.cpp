/*
 * Starts the owner's web page when it is enabled and reports the outcome in line.
 */
#include "web/owner_web_page.h"

#include "station_link/server.h"
#include "web/server_readings.h"
#include "web/web_panel.h"
#include "web/web_settings.h"

// Defined here, where ServerReadings and WebPanel are complete types, so the unique_ptr members
// can be destroyed.
OwnerWebPage::~OwnerWebPage() = default;

std::unique_ptr<OwnerWebPage> OwnerWebPage::startIfActive(Server& server, QString* line) {
  const WebPanelSettings settings = WebPanelSettings::read(server.settings());
  if (!settings.active) return nullptr;
  std::unique_ptr<OwnerWebPage> page(new OwnerWebPage);
  page->readings_ = std::make_unique<ServerReadings>(server);
  // panel_ is declared after readings_, so it is destroyed first while the readings it was given
  // still exist.
  page->panel_ = std::make_unique<WebPanel>(*page->readings_, server.clock(), settings);
  QString why;
  if (!page->panel_->start(&why)) {
    if (line) *line = QStringLiteral("web page not started: %1").arg(why);
    return nullptr;
  }
  if (line) *line = QStringLiteral("web page at %1").arg(page->panel_->url());
  return page;
}
