#pragma once

#include <QString>

#include "store/config/regional.h"

class Database;
class Language;

// Stored money and dates follow the shop's regional format. When the watch finds the decimal
// character, the grouping character or the day/month order changed, every money and date column
// (the archive tables' too, when they exist) is rewritten once, in one transaction; the caller
// writes the new [Digitos] and [FormatoData] keys only after this returned. On failure
// DatabaseError is thrown and nothing changed.
void rewriteRegionalData(Database& db, const RegionalChange& change);

// One money text rewritten: the old decimal character becomes the new one; the old grouping
// character becomes the new one only where it stands before the decimal position (never in the
// third place from the end, where a decimal separator stands). Both at once, from the old text,
// so that swapped characters never mix. Also for money kept in settings.
QString rewriteMoneyText(const QString& text, const RegionalChange& change);

// One date text with day and month swapped ("14/03/2026" <-> "03/14/2026", a time after it kept).
// Anything that is not a date of that form ("-", weekday names, damaged values) is returned as
// it is.
QString swapDayAndMonth(const QString& text);

// A session is running: a Log row with status 'S'. Changes that must not happen under a running
// session (a change of language, a restore) test this first.
bool sessionsRunning(Database& db);

// Change of language: the built-in names (customer groups, default category, services, discount
// reasons) are renamed from the old language's texts to the new one's in every column that holds
// them, in one transaction. Throws DatabaseError (nothing changed) when a statement fails, e.g.
// a new name longer than its field.
void renameDefaultNames(Database& db, const Language& oldLanguage, const Language& newLanguage);
