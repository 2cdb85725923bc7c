#pragma once

#include <QLocale>
#include <functional>

#include "store/config/regional.h"

class Settings;

// The conventions the system's locale uses now: decimal character, grouping character and
// whether the short date puts the day before the month.
RegionalFormat regionalFormatOf(const QLocale& locale);

// The database side of the watch: brings every stored money and date text from the conventions
// it is in to `now` and records `now` in the database, in one transaction. The database's own
// record says which conventions its texts are in; `inConfig` (what config.ini says) stands in
// only where the database has no record yet. Throws when it cannot (nothing changed, the next
// start tries again). Called at every start: with nothing to rewrite it changes nothing.
using RegionalRewrite = std::function<void(const RecordedConventions& inConfig, const RegionalFormat& now)>;

// What [Digitos] Decimal, [Digitos] Agrupamento and [FormatoData] Completo of a config.ini say.
RecordedConventions conventionsInConfig(const QString& configIni);

// The config.ini half of the watch: [Codigo Rapido] Valor Disp is converted from the
// conventions the keys record to `now`, and the keys take `now`, in one atomic write (the
// keys always say what the credit is in). False when the file cannot be written.
bool followRegionalFormatInConfig(const QString& configIni, const RegionalFormat& now);

// The regional watch, run at start-up before anything else uses the database: `rewrite` brings
// the database to the locale's conventions (it decides from its own record); then config.ini
// follows (followRegionalFormatInConfig). A missing or unreadable key records nothing, so the
// credit is taken to be in the locale's conventions. Returns the locale's conventions.
RegionalFormat Verificar_Config_Regional(const Settings& settings, const QLocale& locale,
                                         const RegionalRewrite& rewrite);
