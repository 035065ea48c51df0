// Puts a key filter on a line edit or grid cell editor: characters outside
// the filter's set are dropped silently as they are typed or pasted.
#pragma once

#include "settings/keyfilters.h"

#include <QValidator>

namespace vx
{

class KeyFilterValidator : public QValidator
{
    Q_OBJECT
public:
    explicit KeyFilterValidator(const KeyFilter &filter, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    // Whether the filter takes this character (as its Windows-1252 byte).
    bool accepts(QChar c) const;

private:
    const KeyFilter &m_filter;
};

} // namespace vx
