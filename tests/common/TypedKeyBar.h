#pragma once

#include "core/search/SearchQuery.h"

// A key bar holding what a test typed and the condition it chose.
class TypedKeyBar : public KeyBarSource
{
public:
    QString text;
    int condition = ConditionNone;

    TypedKeyBar() = default;
    explicit TypedKeyBar(const QString &typed, int chosen = ConditionNone) : text(typed), condition(chosen) {}

    QString keyWordText() const override { return text; }
    int conditionIndex() const override { return condition; }
};
