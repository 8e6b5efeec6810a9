#pragma once

#include "core/engines/EngineDefinitions.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The longest name an import writes (UTF-16 units, "…" included): a menu item still fits the screen.
inline constexpr qsizetype OpenSearchNameLength = 40;
// The longest search address an import accepts (UTF-16 units); no field it writes is longer.
inline constexpr qsizetype OpenSearchUrlLength = 512;

// An engine read from an OpenSearch description.
struct OpenSearchEngine
{
    QString shortName;     // the name for the captions, cut to OpenSearchNameLength
    QString fullName;      // the name as described, of any length (elide it to show it)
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
    QString notice;  // what was changed on the way in, for an engine (Japanese), or empty
};

// Reads an OpenSearch description: ShortName, the first GET Url of type
// text/html with its Param (or Parameter) children appended as query
// parameters, and the first InputEncoding we can send in (UTF-8 when none is
// named). Refused: text that is not well-formed XML or no OpenSearch
// description, no GET text/html template, only charsets we cannot encode, a
// required parameter we cannot fill, or an address longer than
// OpenSearchUrlLength.
OpenSearchRead ReadOpenSearch(const QByteArray &xml);
