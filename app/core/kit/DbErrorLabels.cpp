/*
 * Chains the living label scopes through one file-level pointer: each constructor pushes itself
 * and each destructor restores its outer scope. Scopes must therefore end in the reverse order of
 * their creation.
 */
#include "app/core/kit/DbErrorLabels.h"

namespace {

const DbErrorLabels *innermost = nullptr;

} // namespace

DbErrorLabels::DbErrorLabels(QHash<QString, QString> labels) : m_labels(std::move(labels)), m_outer(innermost)
{
    innermost = this;
}

DbErrorLabels::~DbErrorLabels() { innermost = m_outer; }

QString DbErrorLabels::label(const QString &column)
{
    for (const DbErrorLabels *scope = innermost; scope; scope = scope->m_outer)
        if (const auto it = scope->m_labels.constFind(column); it != scope->m_labels.cend())
            return *it;
    return {};
}
