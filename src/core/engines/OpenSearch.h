#pragma once

#include "core/engines/EngineDefinitions.h"

#include <QByteArray>
#include <QString>

#include <optional>

// An engine read from an OpenSearch description.
struct OpenSearchEngine
{
    QString shortName;
    QString queryTemplate; // a full URL with {searchTerms}, optional parameters dropped
    Charset charset = Charset::Utf8;
    QString home;          // the site of the template: scheme, host and "/"

    // The entries of an engines.ini group that make `group`'s slot this engine.
    EngineEntries entries(EngineGroup group) const;
};

struct OpenSearchRead
{
    std::optional<OpenSearchEngine> engine;
    QString problem; // why there is none (Japanese)
};

// Reads an OpenSearch description: ShortName, the first GET Url of type
// text/html, and the first InputEncoding we can send in (UTF-8 when none is
// named). Refused: text that is not well-formed XML or no OpenSearch
// description, no GET text/html template, only charsets we cannot encode, or
// a required parameter we cannot fill.
OpenSearchRead ReadOpenSearch(const QByteArray &xml);
