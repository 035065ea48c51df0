#include "platform/accessiblenames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>

namespace vx
{

QString ReadableText(const QString &text)
{
    QString t = Qt::mightBeRichText(text) ? [&] {
        QTextDocument d;
        d.setHtml(text);
        return d.toPlainText();
    }()
                                          : text;
    // "&&" is a literal "&"; a single one marks the access key.
    t.replace(QLatin1String("&&"), QChar(0xFFFF));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(0xFFFF), QLatin1Char('&'));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t.trimmed();
}

namespace
{

QString labelText(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return ReadableText(l->text());
    return {};
}

// The label a layout puts before w: its form row's label, the cell to its
// left or above in a grid, or the item before it in a box.
QString layoutLabel(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return {};
    const QList<QLayout *> layouts = parent->findChildren<QLayout *>();
    for (QLayout *lay : layouts) {
        const int i = lay->indexOf(w);
        if (i < 0)
            continue;
        if (auto *form = qobject_cast<QFormLayout *>(lay)) {
            if (QWidget *l = form->labelForField(const_cast<QWidget *>(w)))
                return labelText(l);
        } else if (auto *grid = qobject_cast<QGridLayout *>(lay)) {
            int r, c, rs, cs;
            grid->getItemPosition(i, &r, &c, &rs, &cs);
            for (auto [dr, dc] : {std::pair{0, -1}, std::pair{-1, 0}})
                if (QLayoutItem *it = grid->itemAtPosition(r + dr, c + dc))
                    if (QString t = labelText(it->widget()); !t.isEmpty())
                        return t;
        } else if (i > 0) {
            if (QLayoutItem *it = lay->itemAt(i - 1))
                return labelText(it->widget());
        }
        return {};
    }
    return {};
}

// The title of the group box, tab or window that w stands in.
QString containerName(const QWidget *w, bool window)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *g = qobject_cast<const QGroupBox *>(p); g && !g->title().isEmpty())
            return ReadableText(g->title());
        if (auto *s = qobject_cast<const QStackedWidget *>(p->parentWidget()))
            if (auto *tabs = qobject_cast<const QTabWidget *>(s->parentWidget()))
                if (const int i = tabs->indexOf(const_cast<QWidget *>(p)); i >= 0)
                    return ReadableText(tabs->tabText(i));
        if (p->isWindow())
            return window ? ReadableText(p->windowTitle()) : QString();
    }
    return {};
}

QString nameFor(QWidget *w, const QHash<const QWidget *, QString> &buddies)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        if (QString t = ReadableText(b->text()); !t.isEmpty())
            return t;
        return ReadableText(b->toolTip());
    }
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return ReadableText(g->title());
    if (auto it = buddies.find(w); it != buddies.end() && !it->isEmpty())
        return *it;
    if (QString t = layoutLabel(w); !t.isEmpty())
        return t;
    // A tab bar is read by its tabs; name it for the window it switches.
    const bool whole = qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTabBar *>(w) ||
                       qobject_cast<QTabWidget *>(w) || w->inherits("vx::GridControl");
    return containerName(w, whole);
}

} // namespace

void NameControls(QWidget &root)
{
    QHash<const QWidget *, QString> buddies;
    for (QLabel *l : root.findChildren<QLabel *>())
        if (QWidget *b = l->buddy())
            buddies.insert(b, ReadableText(l->text()));
    QList<QWidget *> all = root.findChildren<QWidget *>();
    // Parents first, so that a grid's views can take the grid's name.
    for (QWidget *w : all) {
        if (!w->accessibleName().isEmpty())
            continue;
        QWidget *proxy = w->focusProxy();
        const bool grid = w->inherits("vx::GridControl");
        if (w->focusPolicy() == Qt::NoFocus && !proxy && !grid)
            continue;
        // The parts of a grid, a combo box or a spin box are named after it.
        QWidget *owner = w->parentWidget();
        while (owner && owner != &root && !owner->inherits("vx::GridControl") &&
               !qobject_cast<QComboBox *>(owner) && !qobject_cast<QAbstractSpinBox *>(owner))
            owner = owner->parentWidget();
        if (owner && owner != &root && owner != w && !owner->accessibleName().isEmpty()) {
            w->setAccessibleName(owner->accessibleName());
            continue;
        }
        if (QString n = nameFor(w, buddies); !n.isEmpty()) {
            w->setAccessibleName(n);
            if (proxy && proxy->accessibleName().isEmpty())
                proxy->setAccessibleName(n);
        }
    }
    // A combo box's list is made when first asked for, outside the walk above.
    for (QComboBox *c : root.findChildren<QComboBox *>())
        if (c->view()->accessibleName().isEmpty())
            c->view()->setAccessibleName(c->accessibleName());
}

} // namespace vx
