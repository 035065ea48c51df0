// Puts a key filter on a line edit or grid cell editor. Only what the user
// types or pastes is filtered: a refused key is dropped silently, pasted text
// loses its refused characters, and text the program puts into the field is
// left exactly as it is.
#pragma once

#include "settings/keyfilters.h"

#include <QPointer>
#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;

namespace vx
{

class KeyFilterValidator : public QValidator
{
    Q_OBJECT
public:
    using CharTest = std::function<bool(QChar)>;

    explicit KeyFilterValidator(const KeyFilter &filter, QObject *parent = nullptr);
    // Any test of single characters, an optional limit on the length typed
    // (0 for none) and an optional further validator of the typed text.
    KeyFilterValidator(CharTest test, int maxLength, const QValidator *further, QObject *parent = nullptr);

    // Makes this the validator of e and lets it tell the user's input from
    // the program's. A field needs this; setValidator alone filters nothing.
    void attach(QLineEdit *e);

    State validate(QString &input, int &pos) const override;

    // Whether the filter takes this character (as its Windows-1252 byte);
    // one outside Windows-1252 never.
    bool accepts(QChar c) const;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    // The user's change to one line edit, while its event is handled.
    struct UserEdit {
        QLineEdit *edit = nullptr;
        QString before;
        bool typedKey = false;
    };

    const KeyFilter *m_filter = nullptr;
    CharTest m_test;
    int m_maxLength = 0;
    QPointer<const QValidator> m_further;
    UserEdit m_user;
};

} // namespace vx
