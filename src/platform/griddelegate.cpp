#include "platform/griddelegate.h"

#include "platform/gridmodel.h"
#include "platform/keyfiltervalidator.h"
#include "platform/numbervalidator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>

namespace vx
{

namespace
{

// Whether the user typed or pasted into an editor since it was last
// committed. QLineEdit's own modified flag is not enough: it is cleared when
// a validator takes refused characters out of pasted text.
constexpr const char *EditedProperty = "vxEdited";

bool wasEdited(const QLineEdit *e)
{
    return e->isModified() || e->property(EditedProperty).toBool();
}

void clearEdited(QLineEdit *e)
{
    e->setModified(false);
    e->setProperty(EditedProperty, false);
}

// The key filter, the length limit and any further validator of a text
// cell, applied to what is typed or pasted only: a stored text longer than
// the limit, or with characters outside the filter, shows and stays as it is.
void editTextRules(const GridCellKind &k, QLineEdit *e)
{
    const auto *keys = qobject_cast<const KeyFilterValidator *>(k.validator.data());
    KeyFilterValidator::CharTest test;
    if (keys && k.filter)
        test = [keys, f = k.filter](QChar c) { return f(c) && keys->accepts(c); };
    else if (keys)
        test = [keys](QChar c) { return keys->accepts(c); };
    else
        test = k.filter;
    const int limit = k.maxLength < 32767 ? k.maxLength : 0;
    auto *v = new KeyFilterValidator(std::move(test), limit, keys ? nullptr : k.validator.data(), e);
    v->attach(e);
}

} // namespace

GridDelegate::GridDelegate(GridControl *grid, GridModel *model)
    : QStyledItemDelegate(grid), m_grid(grid), m_model(model)
{
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &idx) const
{
    const GridCellKind &k = *m_model->at(idx.row(), idx.column()).kind;
    if (k.kind == GridControl::CellKind::List) {
        auto *box = new QComboBox(parent);
        box->setFont(m_grid->gridFont());
        box->addItems(k.items);
        box->setFocusPolicy(Qt::StrongFocus);
        // A pick is an edit of its own: it reaches the model at once.
        QObject::connect(box, &QComboBox::activated, box, [grid = m_grid] { grid->commitEdit(); });
        m_grid->m_editor = box;
        m_grid->m_editView = qobject_cast<QAbstractItemView *>(parent->parentWidget());
        m_grid->m_editRow = idx.row();
        m_grid->m_editCol = idx.column();
        return box;
    }
    auto *e = new QLineEdit(parent);
    QObject::connect(e, &QLineEdit::textEdited, e, [e] { e->setProperty(EditedProperty, true); });
    e->setFrame(false);
    e->setFont(m_grid->gridFont());
    e->setAlignment(Qt::Alignment(m_model->data(idx, Qt::TextAlignmentRole).toInt()));
    QPalette pal = e->palette();
    const QVariant fg = m_model->data(idx, Qt::ForegroundRole);
    if (fg.isValid())
        pal.setColor(QPalette::Text, fg.value<QColor>());
    e->setPalette(pal);
    switch (k.kind) {
    case GridControl::CellKind::Edit: editTextRules(k, e); break;
    case GridControl::CellKind::Number:
    case GridControl::CellKind::Whole:
        e->setValidator(new NumberValidator(k.decimals, k.min, k.max, e));
        break;
    case GridControl::CellKind::Static:
    case GridControl::CellKind::List: break;
    }
    m_grid->m_editor = e;
    m_grid->m_editView = qobject_cast<QAbstractItemView *>(parent->parentWidget());
    m_grid->m_editRow = idx.row();
    m_grid->m_editCol = idx.column();
    return e;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &idx) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        box->setCurrentIndex(box->findText(m_model->at(idx.row(), idx.column()).text, Qt::MatchExactly));
        return;
    }
    auto *e = static_cast<QLineEdit *>(editor);
    e->setText(m_model->at(idx.row(), idx.column()).text);
    clearEdited(e);
    e->selectAll(); // a typed key replaces the text
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &idx) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        QString &text = m_model->at(idx.row(), idx.column()).text;
        if (box->currentIndex() < 0 || box->currentText() == text)
            return;
        text = box->currentText();
        m_model->touched(idx.row(), idx.column(), idx.row(), idx.column());
        m_grid->editCommitted(idx.row(), idx.column());
        return;
    }
    auto *e = static_cast<QLineEdit *>(editor);
    if (!wasEdited(e))
        return;
    clearEdited(e);
    const GridCellKind &k = *m_model->at(idx.row(), idx.column()).kind;
    const bool needsWhole = k.kind == GridControl::CellKind::Number || k.kind == GridControl::CellKind::Whole;
    if (needsWhole && !e->hasAcceptableInput()) {
        // An unfinished or out-of-range number brings the old value back.
        m_grid->m_refused = true;
        e->setText(m_model->at(idx.row(), idx.column()).text);
        e->selectAll();
        return;
    }
    m_model->at(idx.row(), idx.column()).text = e->text();
    m_model->touched(idx.row(), idx.column(), idx.row(), idx.column());
    m_grid->editCommitted(idx.row(), idx.column());
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &opt,
                                        const QModelIndex &) const
{
    editor->setGeometry(opt.rect.adjusted(1, 1, -1, -1));
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &idx) const
{
    if (editor == m_grid->m_editor)
        m_grid->m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, idx);
}

void GridDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &idx) const
{
    if (!paintStatic(p, option, idx)) {
        QStyleOptionViewItem opt = option;
        opt.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(p, opt, idx);
    }
    auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (m_grid->m_selection == GridControl::Selection::ActiveCell && view && view->currentIndex() == idx) {
        p->save();
        p->setPen(QPen(Qt::black, 2));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        p->restore();
    }
}

bool GridDelegate::eventFilter(QObject *obj, QEvent *ev)
{
    if (auto *box = qobject_cast<QComboBox *>(obj); box && ev->type() == QEvent::KeyPress) {
        // The grid's keys move between cells; Alt+Down, F4 and typed keys
        // stay with the list.
        auto *ke = static_cast<QKeyEvent *>(ev);
        if (m_grid->m_ownerKeys.contains(ke->key())) {
            emit m_grid->keyPressed(ke->key());
            return true;
        }
        if (m_grid->dialogKey(ke, false))
            return true;
        const bool opensList = ke->modifiers() & Qt::AltModifier;
        if (GridControl::isNavigationKey(ke->key()) && !opensList) {
            m_grid->navigate(ke->key(), ke->modifiers());
            return true;
        }
        return false;
    }
    auto *e = qobject_cast<QLineEdit *>(obj);
    if (e && ev->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(ev);
        if (m_grid->m_ownerKeys.contains(ke->key())) {
            emit m_grid->keyPressed(ke->key());
            return true;
        }
        // Escape reverts a running edit; on a cell left as it was it is the owner's Cancel.
        const bool editing =
            wasEdited(e) || e->text() != m_model->at(m_grid->m_editRow, m_grid->m_editCol).text;
        if (m_grid->dialogKey(ke, editing))
            return true;
        if (GridControl::isNavigationKey(ke->key())) {
            m_grid->navigate(ke->key(), ke->modifiers());
            return true;
        }
        if (ke->key() == Qt::Key_Escape) {
            e->setText(m_model->at(m_grid->m_editRow, m_grid->m_editCol).text);
            clearEdited(e);
            e->selectAll();
            if (m_grid->editMode() != GridControl::EditMode::Permanent)
                emit closeEditor(e, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
        const GridCellKind &k = *m_model->at(m_grid->m_editRow, m_grid->m_editCol).kind;
        const QString t = ke->text();
        if (k.filter && !t.isEmpty() && t[0].isPrint()) {
            for (QChar c : t)
                if (!k.filter(c))
                    return true; // discarded without a sound
        }
        return false;
    }
    return QStyledItemDelegate::eventFilter(obj, ev);
}

// The standard item painting lays every cell's text out afresh, tens of
// milliseconds for a screen of marks. Cells that never get an editor are
// drawn here from texts laid out once; a mark book holds few distinct
// ones, and the result matches the standard look. Selected and disabled
// cells, and texts too long for their cell, are left to the standard painting.
int GridDelegate::textMargin(const QStyleOptionViewItem &option) const
{
    if (m_grid->m_compactText)
        return 2;
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

bool GridDelegate::fits(const QString &text, const QStyleOptionViewItem &option) const
{
    // Compact cells may use their margins before the text is cut.
    const int room =
        m_grid->m_compactText ? option.rect.width() : option.rect.width() - 2 * textMargin(option);
    return laidOut(text, option.font).size().width() <= room;
}

bool GridDelegate::paintStatic(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &idx) const
{
    if (m_model->editable(idx.row(), idx.column()) || (option.state & QStyle::State_Selected) ||
        !(option.state & QStyle::State_Enabled))
        return false;
    const GridCell &cell = m_model->at(idx.row(), idx.column());
    const QRect r = option.rect;
    const QStaticText *st = nullptr;
    QRect inner = r;
    if (!cell.text.isEmpty()) {
        const bool compact = m_grid->m_compactText;
        const int margin = textMargin(option);
        inner = r.adjusted(margin, 0, -margin, 0);
        st = &laidOut(cell.text, option.font);
        if (st->size().width() > inner.width()) {
            if (!compact)
                return false; // the standard painting elides it
            // A text that does not fit is never cut at both ends, where it
            // could pass for another value: it ends in an ellipsis.
            if (st->size().width() <= r.width())
                inner = r;
            else
                st = &laidOut(QFontMetrics(option.font).elidedText(cell.text, Qt::ElideRight, inner.width()),
                              option.font);
        }
    }
    if (cell.bg.isValid())
        p->fillRect(r, cell.bg);
    if (!st)
        return true;
    p->setPen(cell.fg.isValid() ? cell.fg : option.palette.color(QPalette::Text));
    p->setFont(option.font);
    const QSizeF size = st->size();
    qreal x = inner.left();
    if (cell.align == GridControl::Align::Centre)
        x = inner.left() + (inner.width() - size.width()) / 2;
    else if (cell.align == GridControl::Align::Right)
        x = inner.left() + inner.width() - size.width();
    const qreal y = r.top() + (r.height() - size.height()) / 2;
    p->save();
    p->setClipRect(r);
    p->drawStaticText(QPointF(x, y), *st);
    p->restore();
    return true;
}

bool GridDelegate::helpEvent(QHelpEvent *ev, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &idx)
{
    if (ev->type() != QEvent::ToolTip || !idx.isValid())
        return QStyledItemDelegate::helpEvent(ev, view, option, idx);
    // The whole value of a cell too narrow to show it.
    const QString &text = m_model->at(idx.row(), idx.column()).text;
    if (!text.isEmpty() && !fits(text, option)) {
        QToolTip::showText(ev->globalPos(), text, view->viewport(), option.rect);
        return true;
    }
    QToolTip::hideText();
    ev->ignore();
    return true;
}

const QStaticText &GridDelegate::laidOut(const QString &text, const QFont &font) const
{
    if (font != m_cacheFont) {
        m_cache.clear();
        m_cacheFont = font;
    }
    auto it = m_cache.find(text);
    if (it == m_cache.end()) {
        // Names make the cache grow with every class shown; starting
        // again is cheaper than keeping every text of the run.
        if (m_cache.size() > 4000)
            m_cache.clear();
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.setPerformanceHint(QStaticText::AggressiveCaching);
        st.prepare(QTransform(), font);
        it = m_cache.insert(text, st);
    }
    return *it;
}

} // namespace vx
