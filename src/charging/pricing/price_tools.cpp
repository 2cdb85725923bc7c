/*
 * Answers converter and price-table questions from the current moment: the clock gives today's
 * date for the tariff folder and the second of the day for the walk. Each method first checks that
 * a tariff entry covers now; when none does, it shows a warning through the operator prompt and
 * returns an empty result.
 */
#include "charging/pricing/price_tools.h"

#include <QRegularExpression>

#include "charging/pricing/price_walk.h"
#include "charging/pricing/time_text.h"
#include "store/config/clock.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"

namespace {

const QString kSection = QStringLiteral("frmconversor");

PromptMessage refusal(const QString& key) {
  return PromptMessage(kSection, key).withTitle(QStringLiteral("MsgBox1_2")).withIcon(PromptIcon::Warning);
}

}  // namespace

PriceTools::PriceTools(TariffFolder folder, OperatorPrompt& prompt, RegionalFormat regional, const Clock& clock)
    : folder_(std::move(folder)), prompt_(prompt), regional_(regional), clock_(clock) {}

// Whole seconds since midnight: 13:00:05.700 gives 46805.
int PriceTools::nowSecond() const { return clock_.timeOfDay().msecsSinceStartOfDay() / 1000; }

bool PriceTools::tariffNow(const QString& service) const {
  const TariffSet set = folder_.load(service, clock_.today());
  return set.entryAt(nowSecond()) >= 0;
}

QString PriceTools::valueForTime(const QString& service, const QString& time, double discount) const {
  // Blanks become '0' before matching, and empty parts read as 0, so "01: 5:00" is 3900 seconds.
  // Text that does not match sets h to -1 and is refused as out of range (MsgBox3), not as a zero
  // time.
  static const QRegularExpression form(QStringLiteral("^(\\d*):(\\d*):(\\d*)$"));
  const auto m = form.match(QString(time).replace(u' ', u'0').trimmed());
  const int h = m.hasMatch() ? m.captured(1).toInt() : -1;
  const int min = m.hasMatch() ? m.captured(2).toInt() : 0, sec = m.hasMatch() ? m.captured(3).toInt() : 0;
  const qint64 seconds = qint64(h) * 3600 + min * 60 + sec;
  auto refused = [this](const PromptMessage& m) {
    prompt_.tell(m);
    return QString();
  };
  if (m.hasMatch() && seconds == 0) return refused(refusal(QStringLiteral("MsgBox2")));
  // Exactly 24:00:00 is allowed; 24:00:01 is not.
  if (h < 0 || h > 24 || (h == 24 && (min > 0 || sec > 0))) return refused(refusal(QStringLiteral("MsgBox3")));
  if (min > 59) return refused(refusal(QStringLiteral("MsgBox4")));
  if (sec > 59) return refused(refusal(QStringLiteral("MsgBox5")));
  if (!tariffNow(service)) return refused(refusal(QStringLiteral("MsgBox7")));
  const auto days = pricing::daysFrom(folder_, service, clock_.today());
  return money::formatGrouped(pricing::priceOf(days, nowSecond(), seconds, discount).amount, regional_);
}

QString PriceTools::timeForValue(const QString& service, const QString& value, double discount) const {
  // Blank, unreadable, zero and negative amounts all get MsgBox1.
  const auto amount = value.trimmed().isEmpty() ? std::nullopt : money::parseTyped(value, regional_);
  if (!amount || *amount <= 0) {
    prompt_.tell(refusal(QStringLiteral("MsgBox1")));
    return {};
  }
  const qint64 s = secondsLeft(service, *amount, discount);
  if (s < 0) {
    prompt_.tell(refusal(QStringLiteral("MsgBox7")));
    return {};
  }
  return time_text::of(double(s));
}

qint64 PriceTools::secondsLeft(const QString& service, double credit, double discount) const {
  if (!tariffNow(service)) return -1;
  const auto days = pricing::daysFrom(folder_, service, clock_.today());
  return pricing::timeFor(days, nowSecond(), credit, discount).seconds;
}

QStringList PriceTools::priceTable(const QString& service) const {
  // The three prices are taken with no customer discount.
  if (!folder_.exists(service, clock_.today()) || !tariffNow(service)) return {};
  const auto days = pricing::daysFrom(folder_, service, clock_.today());
  QStringList out;
  for (qint64 d : {1800, 3600, 7200})
    out << money::formatGrouped(pricing::priceOf(days, nowSecond(), d, 0).amount, regional_);
  return out;
}
