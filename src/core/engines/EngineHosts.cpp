// Host configuration: the one place that names the engines' hosts.
#include "core/engines/EngineCatalogue.h"

#include <array>

namespace {

const std::array<EngineHosts, JapanEngineCount> japanHosts{{
    {u"www.goo.ne.jp", u"www.goo.ne.jp"},
    {u"www.yahoo.co.jp", u"search.yahoo.co.jp"},
    {u"www.infonavigator.ne.jp", u"search.infonavigator.ne.jp"},
    {u"navi.ntt.co.jp", u"search.navi.ntt.co.jp"},
    {u"www.altavista.com", u"www.altavista.com"},
    {u"www.netplaza.biglobe.ne.jp", u"search.netplaza.biglobe.ne.jp"},
    {u"www.infoseek.co.jp", u"www.infoseek.co.jp"},
    {u"www.inetguide.ne.jp", u"search.inetguide.ne.jp"},
    {u"www.excite.co.jp", u"www.excite.co.jp"},
    {u"www.dragonnext.ne.jp", u"search.dragonnext.ne.jp"},
    {u"www.lycos.co.jp", u"www.lycos.co.jp"},
    {u"www.hole-in-one.ne.jp", u"www.hole-in-one.ne.jp"},
    {u"odin.ingrid.org", u"odin.ingrid.org"},
    {u"www.joy.ne.jp", u"search.joy.ne.jp"},
    {u"www.kuamp.kyoto-u.ac.jp", u"mondou.kuamp.kyoto-u.ac.jp"},
    {u"www.netoffice.ne.jp", u"www.netoffice.ne.jp"},
    {u"www.dokoda.com", u"www.dokoda.com"},
    {u"www.dragonseek.com", u"www.dragonseek.com"},
}};

const std::array<EngineHosts, WorldEngineCount> worldHosts{{
    {u"www.webcrawler.com", u"www.webcrawler.com"},
    {u"www.altavista.com", u"www.altavista.com"},
    {u"www.snap.com", u"www.snap.com"},
    {u"www.hotbot.com", u"www.hotbot.com"},
    {u"www.excite.com", u"search.excite.com"},
    {u"www.yahoo.com", u"search.yahoo.com"},
    {u"www.infoseek.com", u"search.infoseek.com"},
    {u"www.nexor.co.uk", u"search.nexor.co.uk"},
    {u"www.linkstar.com", u"www.linkstar.com"},
    {u"www.lycos.com", u"www.lycos.com"},
    {u"www.matilda.com", u"www.metacrawler.com"},
    {u"index.opentext.net", u"index.opentext.net"},
    {u"www.mckinley.com", u"www.mckinley.com"},
    {u"www.techweb.com", u"search.techweb.com"},
}};

} // namespace

const EngineHosts &engineHosts(EngineGroup group, int index)
{
    return group == EngineGroup::Japan ? japanHosts.at(index) : worldHosts.at(index);
}

QStringView matildaPartnerHomeUrl()
{
    return u"http://www.matilda.com/world/america/";
}

QStringView matildaPartnerLogoUrl()
{
    return u"http://www.matilda.com/images/matilda.gif";
}
