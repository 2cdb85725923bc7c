#include "ui/translate_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <vector>

#include "store/language/language_file.h"

namespace {

struct Caption {
  QString key;
  std::function<void(const QString&)> apply;
};

// Controls of the program carry names with a lower-case type prefix (cmd, chk, lbl, mnu, tab_ …);
// Qt's own inner widgets (qt_…, ScrollLeftButton …) are left alone.
bool named(const QObject* o) {
  const QString n = o->objectName();
  return !n.isEmpty() && n.at(0).isLower() && !n.startsWith(QStringLiteral("qt_"));
}

// Whether `o` is part of `window` itself: the windows it owns (a progress window, a dialog open
// at the moment) translate with their own sections. Menus are popups of the window they serve.
bool ownNamed(const QWidget* window, const QObject* o) {
  if (!named(o)) return false;
  const QObject* p = o;
  while (p && !p->isWidgetType()) p = p->parent();
  for (auto* w = static_cast<const QWidget*>(p); w && w != window; w = w->parentWidget())
    if (w->isWindow() && !qobject_cast<const QMenu*>(w)) return false;
  return true;
}

// Every caption of the window, in a fixed order: title, controls, grid headers, tab pages, menu entries.
std::vector<Caption> captionsOf(QWidget* window) {
  std::vector<Caption> out;
  out.push_back({QStringLiteral("TituloForm"), [window](const QString& t) { window->setWindowTitle(t); }});
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!ownNamed(window, w)) continue;
    const QString name = w->objectName();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) out.push_back({name, [b](const QString& t) { b->setText(t); }});
    else if (auto* l = qobject_cast<QLabel*>(w)) out.push_back({name, [l](const QString& t) { l->setText(t); }});
    else if (auto* g = qobject_cast<QGroupBox*>(w)) out.push_back({name, [g](const QString& t) { g->setTitle(t); }});
    else if (auto* m = qobject_cast<QMenu*>(w)) out.push_back({name, [m](const QString& t) { m->setTitle(t); }});
    else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
      for (int c = 0; c < v->model()->columnCount(); ++c)
        out.push_back({name + QString::number(c), [v, c](const QString& t) { v->model()->setHeaderData(c, Qt::Horizontal, t); }});
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (named(tabs->widget(i)))
          out.push_back({tabs->widget(i)->objectName(), [tabs, i](const QString& t) { tabs->setTabText(i, t); }});
    }
  }
  for (QAction* a : window->findChildren<QAction*>())
    if (ownNamed(window, a)) out.push_back({a->objectName(), [a](const QString& t) { a->setText(t); }});
  return out;
}

}  // namespace

QString qtDateFormat(const RegionalFormat& regional) {
  return regional.dayFirst ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy");
}

void Traduzir_Janela(QWidget* window, const Language& language, const RegionalFormat& regional) {
  const QString section = window->objectName();
  for (const Caption& c : captionsOf(window)) {
    const QString text = language.text(section, c.key);  // language-keys: dynamic (window tests check them)
    if (!text.isEmpty()) c.apply(text);
  }
  const QString tip = QStringLiteral("ToolTipText");
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!ownNamed(window, w)) continue;
    const QString text = language.text(section, w->objectName() + tip);  // language-keys: dynamic
    if (!text.isEmpty()) w->setToolTip(text);
    if (auto* date = qobject_cast<QDateEdit*>(w))
      date->setDisplayFormat(qtDateFormat(regional));
  }
  for (QAction* a : window->findChildren<QAction*>()) {
    if (!ownNamed(window, a)) continue;
    const QString text = language.text(section, a->objectName() + tip);  // language-keys: dynamic
    if (!text.isEmpty()) a->setToolTip(text);
  }
}

QStringList captionKeys(QWidget* window) {
  QStringList keys;
  for (const Caption& c : captionsOf(window)) keys << c.key;
  return keys;
}
