#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

#include "web/shop_readings.h"

// The page's data: what the shop does now, as the JSON the page polls. Values stay texts where
// the shop keeps texts; the page sets them as text, never as markup.
namespace web_snapshot {

QJsonObject state(const ShopReadings& shop);
// The page's texts in the language in use (section painel_web), and whether the page warns
// that it is served in the clear to other computers.
QJsonObject texts(const ShopReadings& shop, bool insecure);
// The keys of painel_web the page uses (the language test checks them in every language).
QStringList textKeys();

}  // namespace web_snapshot
