#include "dialogs/markcells.h"

#include "core/classrec.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

#include <QEvent>
#include <QLineEdit>
#include <QTableView>
#include <QWidget>

namespace vx
{

QString MarkCellText(double mark, const std::string &markFormat)
{
    if (mark < 0)
        return QString();
    return ToQ(FormatMark(mark, markFormat)).trimmed();
}

double MarkFromCell(const GridControl &grid, int row, int col)
{
    if (grid.text(row, col).trimmed().isEmpty())
        return NoValue;
    const double v = grid.value(row, col);
    return v < 0 ? NoValue : v;
}

namespace
{

QLineEdit *openEditor(QTableView *view)
{
    for (QLineEdit *e : view->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        if (e->isVisibleTo(view))
            return e;
    return nullptr;
}

class EditorFocus : public QObject
{
public:
    explicit EditorFocus(QTableView *view) : QObject(view), m_view(view) {}

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == m_view && e->type() == QEvent::FocusIn)
            if (QLineEdit *ed = openEditor(m_view)) {
                ed->setFocus(Qt::OtherFocusReason);
                ed->selectAll();
            }
        return false;
    }

private:
    QTableView *m_view;
};

} // namespace

void KeepFocusInCellEditor(GridControl &grid)
{
    QTableView *v = grid.mainView();
    v->installEventFilter(new EditorFocus(v));
}

void FocusGrid(GridControl &grid)
{
    QTableView *v = grid.mainView();
    if (QLineEdit *e = openEditor(v)) {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
    } else {
        grid.setFocus(Qt::OtherFocusReason);
    }
}

void SizeGridDialog(QWidget &dialog)
{
    dialog.setMinimumSize(640, 480);
    dialog.resize(640, 480);
}

} // namespace vx
