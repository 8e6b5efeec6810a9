#include <QByteArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <cstring>

#include "Quorbis.h"

namespace {

struct Fixture
{
    const char *name;
    const char *input; // hex, like the expectations
    const char *sjis;  // nkf -S -m0 -s
    const char *euc;   // nkf -S -m0 -e
    const char *jis;   // nkf -S -m0 -j
};

// Produced once by running nkf 2.1.5 on each input. For these rows nkf's
// Shift_JIS output is the input with its half-width kana widened.
const Fixture kWidening[] = {
    {"A1 ｡", "a1", "8142", "a1a3", "1b244221231b2842"},
    {"A1 ｡+ﾞ", "a1de", "8142814a", "a1a3a1ab", "1b24422123212b1b2842"},
    {"A1 ｡+ﾟ", "a1df", "8142814b", "a1a3a1ac", "1b24422123212c1b2842"},
    {"A2 ｢", "a2", "8175", "a1d6", "1b244221561b2842"},
    {"A2 ｢+ﾞ", "a2de", "8175814a", "a1d6a1ab", "1b24422156212b1b2842"},
    {"A2 ｢+ﾟ", "a2df", "8175814b", "a1d6a1ac", "1b24422156212c1b2842"},
    {"A3 ｣", "a3", "8176", "a1d7", "1b244221571b2842"},
    {"A3 ｣+ﾞ", "a3de", "8176814a", "a1d7a1ab", "1b24422157212b1b2842"},
    {"A3 ｣+ﾟ", "a3df", "8176814b", "a1d7a1ac", "1b24422157212c1b2842"},
    {"A4 ､", "a4", "8141", "a1a2", "1b244221221b2842"},
    {"A4 ､+ﾞ", "a4de", "8141814a", "a1a2a1ab", "1b24422122212b1b2842"},
    {"A4 ､+ﾟ", "a4df", "8141814b", "a1a2a1ac", "1b24422122212c1b2842"},
    {"A5 ･", "a5", "8145", "a1a6", "1b244221261b2842"},
    {"A5 ･+ﾞ", "a5de", "8145814a", "a1a6a1ab", "1b24422126212b1b2842"},
    {"A5 ･+ﾟ", "a5df", "8145814b", "a1a6a1ac", "1b24422126212c1b2842"},
    {"A6 ｦ", "a6", "8392", "a5f2", "1b244225721b2842"},
    {"A6 ｦ+ﾞ", "a6de", "8392814a", "a5f2a1ab", "1b24422572212b1b2842"},
    {"A6 ｦ+ﾟ", "a6df", "8392814b", "a5f2a1ac", "1b24422572212c1b2842"},
    {"A7 ｧ", "a7", "8340", "a5a1", "1b244225211b2842"},
    {"A7 ｧ+ﾞ", "a7de", "8340814a", "a5a1a1ab", "1b24422521212b1b2842"},
    {"A7 ｧ+ﾟ", "a7df", "8340814b", "a5a1a1ac", "1b24422521212c1b2842"},
    {"A8 ｨ", "a8", "8342", "a5a3", "1b244225231b2842"},
    {"A8 ｨ+ﾞ", "a8de", "8342814a", "a5a3a1ab", "1b24422523212b1b2842"},
    {"A8 ｨ+ﾟ", "a8df", "8342814b", "a5a3a1ac", "1b24422523212c1b2842"},
    {"A9 ｩ", "a9", "8344", "a5a5", "1b244225251b2842"},
    {"A9 ｩ+ﾞ", "a9de", "8344814a", "a5a5a1ab", "1b24422525212b1b2842"},
    {"A9 ｩ+ﾟ", "a9df", "8344814b", "a5a5a1ac", "1b24422525212c1b2842"},
    {"AA ｪ", "aa", "8346", "a5a7", "1b244225271b2842"},
    {"AA ｪ+ﾞ", "aade", "8346814a", "a5a7a1ab", "1b24422527212b1b2842"},
    {"AA ｪ+ﾟ", "aadf", "8346814b", "a5a7a1ac", "1b24422527212c1b2842"},
    {"AB ｫ", "ab", "8348", "a5a9", "1b244225291b2842"},
    {"AB ｫ+ﾞ", "abde", "8348814a", "a5a9a1ab", "1b24422529212b1b2842"},
    {"AB ｫ+ﾟ", "abdf", "8348814b", "a5a9a1ac", "1b24422529212c1b2842"},
    {"AC ｬ", "ac", "8383", "a5e3", "1b244225631b2842"},
    {"AC ｬ+ﾞ", "acde", "8383814a", "a5e3a1ab", "1b24422563212b1b2842"},
    {"AC ｬ+ﾟ", "acdf", "8383814b", "a5e3a1ac", "1b24422563212c1b2842"},
    {"AD ｭ", "ad", "8385", "a5e5", "1b244225651b2842"},
    {"AD ｭ+ﾞ", "adde", "8385814a", "a5e5a1ab", "1b24422565212b1b2842"},
    {"AD ｭ+ﾟ", "addf", "8385814b", "a5e5a1ac", "1b24422565212c1b2842"},
    {"AE ｮ", "ae", "8387", "a5e7", "1b244225671b2842"},
    {"AE ｮ+ﾞ", "aede", "8387814a", "a5e7a1ab", "1b24422567212b1b2842"},
    {"AE ｮ+ﾟ", "aedf", "8387814b", "a5e7a1ac", "1b24422567212c1b2842"},
    {"AF ｯ", "af", "8362", "a5c3", "1b244225431b2842"},
    {"AF ｯ+ﾞ", "afde", "8362814a", "a5c3a1ab", "1b24422543212b1b2842"},
    {"AF ｯ+ﾟ", "afdf", "8362814b", "a5c3a1ac", "1b24422543212c1b2842"},
    {"B0 ｰ", "b0", "815b", "a1bc", "1b2442213c1b2842"},
    {"B0 ｰ+ﾞ", "b0de", "815b814a", "a1bca1ab", "1b2442213c212b1b2842"},
    {"B0 ｰ+ﾟ", "b0df", "815b814b", "a1bca1ac", "1b2442213c212c1b2842"},
    {"B1 ｱ", "b1", "8341", "a5a2", "1b244225221b2842"},
    {"B1 ｱ+ﾞ", "b1de", "8341814a", "a5a2a1ab", "1b24422522212b1b2842"},
    {"B1 ｱ+ﾟ", "b1df", "8341814b", "a5a2a1ac", "1b24422522212c1b2842"},
    {"B2 ｲ", "b2", "8343", "a5a4", "1b244225241b2842"},
    {"B2 ｲ+ﾞ", "b2de", "8343814a", "a5a4a1ab", "1b24422524212b1b2842"},
    {"B2 ｲ+ﾟ", "b2df", "8343814b", "a5a4a1ac", "1b24422524212c1b2842"},
    {"B3 ｳ", "b3", "8345", "a5a6", "1b244225261b2842"},
    {"B3 ｳ+ﾞ", "b3de", "8394", "a5f4", "1b244225741b2842"},
    {"B3 ｳ+ﾟ", "b3df", "8345814b", "a5a6a1ac", "1b24422526212c1b2842"},
    {"B4 ｴ", "b4", "8347", "a5a8", "1b244225281b2842"},
    {"B4 ｴ+ﾞ", "b4de", "8347814a", "a5a8a1ab", "1b24422528212b1b2842"},
    {"B4 ｴ+ﾟ", "b4df", "8347814b", "a5a8a1ac", "1b24422528212c1b2842"},
    {"B5 ｵ", "b5", "8349", "a5aa", "1b2442252a1b2842"},
    {"B5 ｵ+ﾞ", "b5de", "8349814a", "a5aaa1ab", "1b2442252a212b1b2842"},
    {"B5 ｵ+ﾟ", "b5df", "8349814b", "a5aaa1ac", "1b2442252a212c1b2842"},
    {"B6 ｶ", "b6", "834a", "a5ab", "1b2442252b1b2842"},
    {"B6 ｶ+ﾞ", "b6de", "834b", "a5ac", "1b2442252c1b2842"},
    {"B6 ｶ+ﾟ", "b6df", "834a814b", "a5aba1ac", "1b2442252b212c1b2842"},
    {"B7 ｷ", "b7", "834c", "a5ad", "1b2442252d1b2842"},
    {"B7 ｷ+ﾞ", "b7de", "834d", "a5ae", "1b2442252e1b2842"},
    {"B7 ｷ+ﾟ", "b7df", "834c814b", "a5ada1ac", "1b2442252d212c1b2842"},
    {"B8 ｸ", "b8", "834e", "a5af", "1b2442252f1b2842"},
    {"B8 ｸ+ﾞ", "b8de", "834f", "a5b0", "1b244225301b2842"},
    {"B8 ｸ+ﾟ", "b8df", "834e814b", "a5afa1ac", "1b2442252f212c1b2842"},
    {"B9 ｹ", "b9", "8350", "a5b1", "1b244225311b2842"},
    {"B9 ｹ+ﾞ", "b9de", "8351", "a5b2", "1b244225321b2842"},
    {"B9 ｹ+ﾟ", "b9df", "8350814b", "a5b1a1ac", "1b24422531212c1b2842"},
    {"BA ｺ", "ba", "8352", "a5b3", "1b244225331b2842"},
    {"BA ｺ+ﾞ", "bade", "8353", "a5b4", "1b244225341b2842"},
    {"BA ｺ+ﾟ", "badf", "8352814b", "a5b3a1ac", "1b24422533212c1b2842"},
    {"BB ｻ", "bb", "8354", "a5b5", "1b244225351b2842"},
    {"BB ｻ+ﾞ", "bbde", "8355", "a5b6", "1b244225361b2842"},
    {"BB ｻ+ﾟ", "bbdf", "8354814b", "a5b5a1ac", "1b24422535212c1b2842"},
    {"BC ｼ", "bc", "8356", "a5b7", "1b244225371b2842"},
    {"BC ｼ+ﾞ", "bcde", "8357", "a5b8", "1b244225381b2842"},
    {"BC ｼ+ﾟ", "bcdf", "8356814b", "a5b7a1ac", "1b24422537212c1b2842"},
    {"BD ｽ", "bd", "8358", "a5b9", "1b244225391b2842"},
    {"BD ｽ+ﾞ", "bdde", "8359", "a5ba", "1b2442253a1b2842"},
    {"BD ｽ+ﾟ", "bddf", "8358814b", "a5b9a1ac", "1b24422539212c1b2842"},
    {"BE ｾ", "be", "835a", "a5bb", "1b2442253b1b2842"},
    {"BE ｾ+ﾞ", "bede", "835b", "a5bc", "1b2442253c1b2842"},
    {"BE ｾ+ﾟ", "bedf", "835a814b", "a5bba1ac", "1b2442253b212c1b2842"},
    {"BF ｿ", "bf", "835c", "a5bd", "1b2442253d1b2842"},
    {"BF ｿ+ﾞ", "bfde", "835d", "a5be", "1b2442253e1b2842"},
    {"BF ｿ+ﾟ", "bfdf", "835c814b", "a5bda1ac", "1b2442253d212c1b2842"},
    {"C0 ﾀ", "c0", "835e", "a5bf", "1b2442253f1b2842"},
    {"C0 ﾀ+ﾞ", "c0de", "835f", "a5c0", "1b244225401b2842"},
    {"C0 ﾀ+ﾟ", "c0df", "835e814b", "a5bfa1ac", "1b2442253f212c1b2842"},
    {"C1 ﾁ", "c1", "8360", "a5c1", "1b244225411b2842"},
    {"C1 ﾁ+ﾞ", "c1de", "8361", "a5c2", "1b244225421b2842"},
    {"C1 ﾁ+ﾟ", "c1df", "8360814b", "a5c1a1ac", "1b24422541212c1b2842"},
    {"C2 ﾂ", "c2", "8363", "a5c4", "1b244225441b2842"},
    {"C2 ﾂ+ﾞ", "c2de", "8364", "a5c5", "1b244225451b2842"},
    {"C2 ﾂ+ﾟ", "c2df", "8363814b", "a5c4a1ac", "1b24422544212c1b2842"},
    {"C3 ﾃ", "c3", "8365", "a5c6", "1b244225461b2842"},
    {"C3 ﾃ+ﾞ", "c3de", "8366", "a5c7", "1b244225471b2842"},
    {"C3 ﾃ+ﾟ", "c3df", "8365814b", "a5c6a1ac", "1b24422546212c1b2842"},
    {"C4 ﾄ", "c4", "8367", "a5c8", "1b244225481b2842"},
    {"C4 ﾄ+ﾞ", "c4de", "8368", "a5c9", "1b244225491b2842"},
    {"C4 ﾄ+ﾟ", "c4df", "8367814b", "a5c8a1ac", "1b24422548212c1b2842"},
    {"C5 ﾅ", "c5", "8369", "a5ca", "1b2442254a1b2842"},
    {"C5 ﾅ+ﾞ", "c5de", "8369814a", "a5caa1ab", "1b2442254a212b1b2842"},
    {"C5 ﾅ+ﾟ", "c5df", "8369814b", "a5caa1ac", "1b2442254a212c1b2842"},
    {"C6 ﾆ", "c6", "836a", "a5cb", "1b2442254b1b2842"},
    {"C6 ﾆ+ﾞ", "c6de", "836a814a", "a5cba1ab", "1b2442254b212b1b2842"},
    {"C6 ﾆ+ﾟ", "c6df", "836a814b", "a5cba1ac", "1b2442254b212c1b2842"},
    {"C7 ﾇ", "c7", "836b", "a5cc", "1b2442254c1b2842"},
    {"C7 ﾇ+ﾞ", "c7de", "836b814a", "a5cca1ab", "1b2442254c212b1b2842"},
    {"C7 ﾇ+ﾟ", "c7df", "836b814b", "a5cca1ac", "1b2442254c212c1b2842"},
    {"C8 ﾈ", "c8", "836c", "a5cd", "1b2442254d1b2842"},
    {"C8 ﾈ+ﾞ", "c8de", "836c814a", "a5cda1ab", "1b2442254d212b1b2842"},
    {"C8 ﾈ+ﾟ", "c8df", "836c814b", "a5cda1ac", "1b2442254d212c1b2842"},
    {"C9 ﾉ", "c9", "836d", "a5ce", "1b2442254e1b2842"},
    {"C9 ﾉ+ﾞ", "c9de", "836d814a", "a5cea1ab", "1b2442254e212b1b2842"},
    {"C9 ﾉ+ﾟ", "c9df", "836d814b", "a5cea1ac", "1b2442254e212c1b2842"},
    {"CA ﾊ", "ca", "836e", "a5cf", "1b2442254f1b2842"},
    {"CA ﾊ+ﾞ", "cade", "836f", "a5d0", "1b244225501b2842"},
    {"CA ﾊ+ﾟ", "cadf", "8370", "a5d1", "1b244225511b2842"},
    {"CB ﾋ", "cb", "8371", "a5d2", "1b244225521b2842"},
    {"CB ﾋ+ﾞ", "cbde", "8372", "a5d3", "1b244225531b2842"},
    {"CB ﾋ+ﾟ", "cbdf", "8373", "a5d4", "1b244225541b2842"},
    {"CC ﾌ", "cc", "8374", "a5d5", "1b244225551b2842"},
    {"CC ﾌ+ﾞ", "ccde", "8375", "a5d6", "1b244225561b2842"},
    {"CC ﾌ+ﾟ", "ccdf", "8376", "a5d7", "1b244225571b2842"},
    {"CD ﾍ", "cd", "8377", "a5d8", "1b244225581b2842"},
    {"CD ﾍ+ﾞ", "cdde", "8378", "a5d9", "1b244225591b2842"},
    {"CD ﾍ+ﾟ", "cddf", "8379", "a5da", "1b2442255a1b2842"},
    {"CE ﾎ", "ce", "837a", "a5db", "1b2442255b1b2842"},
    {"CE ﾎ+ﾞ", "cede", "837b", "a5dc", "1b2442255c1b2842"},
    {"CE ﾎ+ﾟ", "cedf", "837c", "a5dd", "1b2442255d1b2842"},
    {"CF ﾏ", "cf", "837d", "a5de", "1b2442255e1b2842"},
    {"CF ﾏ+ﾞ", "cfde", "837d814a", "a5dea1ab", "1b2442255e212b1b2842"},
    {"CF ﾏ+ﾟ", "cfdf", "837d814b", "a5dea1ac", "1b2442255e212c1b2842"},
    {"D0 ﾐ", "d0", "837e", "a5df", "1b2442255f1b2842"},
    {"D0 ﾐ+ﾞ", "d0de", "837e814a", "a5dfa1ab", "1b2442255f212b1b2842"},
    {"D0 ﾐ+ﾟ", "d0df", "837e814b", "a5dfa1ac", "1b2442255f212c1b2842"},
    {"D1 ﾑ", "d1", "8380", "a5e0", "1b244225601b2842"},
    {"D1 ﾑ+ﾞ", "d1de", "8380814a", "a5e0a1ab", "1b24422560212b1b2842"},
    {"D1 ﾑ+ﾟ", "d1df", "8380814b", "a5e0a1ac", "1b24422560212c1b2842"},
    {"D2 ﾒ", "d2", "8381", "a5e1", "1b244225611b2842"},
    {"D2 ﾒ+ﾞ", "d2de", "8381814a", "a5e1a1ab", "1b24422561212b1b2842"},
    {"D2 ﾒ+ﾟ", "d2df", "8381814b", "a5e1a1ac", "1b24422561212c1b2842"},
    {"D3 ﾓ", "d3", "8382", "a5e2", "1b244225621b2842"},
    {"D3 ﾓ+ﾞ", "d3de", "8382814a", "a5e2a1ab", "1b24422562212b1b2842"},
    {"D3 ﾓ+ﾟ", "d3df", "8382814b", "a5e2a1ac", "1b24422562212c1b2842"},
    {"D4 ﾔ", "d4", "8384", "a5e4", "1b244225641b2842"},
    {"D4 ﾔ+ﾞ", "d4de", "8384814a", "a5e4a1ab", "1b24422564212b1b2842"},
    {"D4 ﾔ+ﾟ", "d4df", "8384814b", "a5e4a1ac", "1b24422564212c1b2842"},
    {"D5 ﾕ", "d5", "8386", "a5e6", "1b244225661b2842"},
    {"D5 ﾕ+ﾞ", "d5de", "8386814a", "a5e6a1ab", "1b24422566212b1b2842"},
    {"D5 ﾕ+ﾟ", "d5df", "8386814b", "a5e6a1ac", "1b24422566212c1b2842"},
    {"D6 ﾖ", "d6", "8388", "a5e8", "1b244225681b2842"},
    {"D6 ﾖ+ﾞ", "d6de", "8388814a", "a5e8a1ab", "1b24422568212b1b2842"},
    {"D6 ﾖ+ﾟ", "d6df", "8388814b", "a5e8a1ac", "1b24422568212c1b2842"},
    {"D7 ﾗ", "d7", "8389", "a5e9", "1b244225691b2842"},
    {"D7 ﾗ+ﾞ", "d7de", "8389814a", "a5e9a1ab", "1b24422569212b1b2842"},
    {"D7 ﾗ+ﾟ", "d7df", "8389814b", "a5e9a1ac", "1b24422569212c1b2842"},
    {"D8 ﾘ", "d8", "838a", "a5ea", "1b2442256a1b2842"},
    {"D8 ﾘ+ﾞ", "d8de", "838a814a", "a5eaa1ab", "1b2442256a212b1b2842"},
    {"D8 ﾘ+ﾟ", "d8df", "838a814b", "a5eaa1ac", "1b2442256a212c1b2842"},
    {"D9 ﾙ", "d9", "838b", "a5eb", "1b2442256b1b2842"},
    {"D9 ﾙ+ﾞ", "d9de", "838b814a", "a5eba1ab", "1b2442256b212b1b2842"},
    {"D9 ﾙ+ﾟ", "d9df", "838b814b", "a5eba1ac", "1b2442256b212c1b2842"},
    {"DA ﾚ", "da", "838c", "a5ec", "1b2442256c1b2842"},
    {"DA ﾚ+ﾞ", "dade", "838c814a", "a5eca1ab", "1b2442256c212b1b2842"},
    {"DA ﾚ+ﾟ", "dadf", "838c814b", "a5eca1ac", "1b2442256c212c1b2842"},
    {"DB ﾛ", "db", "838d", "a5ed", "1b2442256d1b2842"},
    {"DB ﾛ+ﾞ", "dbde", "838d814a", "a5eda1ab", "1b2442256d212b1b2842"},
    {"DB ﾛ+ﾟ", "dbdf", "838d814b", "a5eda1ac", "1b2442256d212c1b2842"},
    {"DC ﾜ", "dc", "838f", "a5ef", "1b2442256f1b2842"},
    {"DC ﾜ+ﾞ", "dcde", "838f814a", "a5efa1ab", "1b2442256f212b1b2842"},
    {"DC ﾜ+ﾟ", "dcdf", "838f814b", "a5efa1ac", "1b2442256f212c1b2842"},
    {"DD ﾝ", "dd", "8393", "a5f3", "1b244225731b2842"},
    {"DD ﾝ+ﾞ", "ddde", "8393814a", "a5f3a1ab", "1b24422573212b1b2842"},
    {"DD ﾝ+ﾟ", "dddf", "8393814b", "a5f3a1ac", "1b24422573212c1b2842"},
    {"DE ﾞ", "de", "814a", "a1ab", "1b2442212b1b2842"},
    {"DE ﾞ+ﾞ", "dede", "814a814a", "a1aba1ab", "1b2442212b212b1b2842"},
    {"DE ﾞ+ﾟ", "dedf", "814a814b", "a1aba1ac", "1b2442212b212c1b2842"},
    {"DF ﾟ", "df", "814b", "a1ac", "1b2442212c1b2842"},
    {"DF ﾟ+ﾞ", "dfde", "814b814a", "a1aca1ab", "1b2442212c212b1b2842"},
    {"DF ﾟ+ﾟ", "dfdf", "814b814b", "a1aca1ac", "1b2442212c212c1b2842"},
    {"trail 5C/7E 表ソ能×", "955c835c945c817e", "955c835c945c817e", "c9bda5bdc7bda1df", "1b2442493d253d473d215f1b2842"},
    {"81 60 and 81 7C", "8160817c", "8160817c", "a1c1a1dd", "1b24422141215d1b2842"},
    {"NEC row 13 ①Ⅲ", "87408756", "87408756", "ada1adb7", "1b24422d212d371b2842"},
    {"full-width space", "8140", "8140", "a1a1", "1b244221211b2842"},
    {"kanji 漢", "8abf", "8abf", "b4c1", "1b244234411b2842"},
    {"ASCII printable", "51756f7262697320312e30202873656172636829207e5c7c7b7d", "51756f7262697320312e30202873656172636829207e5c7c7b7d", "51756f7262697320312e30202873656172636829207e5c7c7b7d", "51756f7262697320312e30202873656172636829207e5c7c7b7d"},
    {"ASCII controls", "01090d0a1b7f", "01090d0a1b7f", "01090d0a1b7f", "01090d0a1b7f"},
    {"ASCII around kanji", "6162638abf8e9a646566", "6162638abf8e9a646566", "616263b4c1bbfa646566", "6162631b244234413b7a1b2842646566"},
    {"kanji runs and ASCII", "8abf8e9a618c9f8df520b6c52062955c", "8abf8e9a618c9f8df520834a83692062955c", "b4c1bbfa61b8a1baf720a5aba5ca2062c9bd", "1b244234413b7a1b2842611b244238213a771b2842201b2442252b254a1b284220621b2442493d1b2842"},
    {"kanji at both ends", "93fa967b788cea", "93fa967b788cea", "c6fccbdc78b8ec", "1b2442467c4b5c1b2842781b2442386c1b2842"},
    {"kana then ASCII", "b141", "834141", "a5a241", "1b244225221b284241"},
    {"kana, mark, ASCII", "b6de41b1de42", "834b418341814a42", "a5ac41a5a2a1ab42", "1b2442252c1b2842411b24422522212b1b284242"},
    {"kana beside kanji", "c3bdc48abfb6deb7de", "8365835883678abf834b834d", "a5c6a5b9a5c8b4c1a5aca5ae", "1b24422546253925483441252c252e1b2842"},
    {"user-defined area", "41f040f9fc42", "41f040f9fc42", "4142", "4142"},
};

// IBM and NEC-selected extension codes. nkf's Shift_JIS output moves some of
// them, so only NkfConvert is held to these rows.
const Fixture kExtensions[] = {
    {"IBM small roman FA40", "fa40", "fa40", "fcf1", "1b24427c711b2842"},
    {"IBM roman FA4A", "fa4a", "fa4a", "adb5", "1b24422d351b2842"},
    {"IBM ￢ FA54", "fa54", "81ca", "a2cc", "1b2442224c1b2842"},
    {"IBM ￤ FA55", "fa55", "fa55", "fcfc", "1b24427c7c1b2842"},
    {"IBM ㈱ FA58", "fa58", "fa58", "adea", "1b24422d6a1b2842"},
    {"IBM ∵ FA5B", "fa5b", "81e6", "a2e8", "1b244222681b2842"},
    {"IBM kanji FA5C", "fa5c", "fa5c", "f9a1", "1b244279211b2842"},
    {"IBM kanji FB9C", "fb9c", "fb9c", "fbe0", "1b24427b601b2842"},
    {"IBM last FC4B", "fc4b", "fc4b", "fcee", "1b24427c6e1b2842"},
    {"IBM past the end FC4C", "41fc4c42", "4142", "4142", "4142"},
    {"NEC-selected ED40", "ed40", "fa5c", "f9a1", "1b244279211b2842"},
    {"NEC-selected ￢ EEF9", "eef9", "81ca", "fcfb", "1b24427c7b1b2842"},
    {"NEC-selected ⅰ EEEF", "eeef", "fa40", "fcf1", "1b24427c711b2842"},
    {"IBM in text", "8c9f8df5fa5cfa5861", "8c9f8df5fa5cfa5861", "b8a1baf7f9a1adea61", "1b244238213a7779212d6a1b284261"},
};

using EntryPoint = int (*)(char *, const char *);

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

qsizetype kanaBound(const QByteArray &input)
{
    return 2 * input.size();
}

qsizetype nkfBound(const QByteArray &input)
{
    return 3 * (input.size() + 1);
}

struct Call
{
    int returned = 0;
    qsizetype terminator = -1; // index of the first zero within bound + 1 bytes
    QByteArray text;
};

// Both buffers are malloc'ed at their exact size, so AddressSanitizer
// reports a read past the input's zero or a write past bound + 1 bytes.
Call callBounded(EntryPoint entryPoint, const QByteArray &input, qsizetype bound)
{
    const size_t inSize = size_t(input.size()) + 1;
    const size_t outSize = size_t(bound) + 1;
    char *in = static_cast<char *>(std::malloc(inSize));
    char *out = static_cast<char *>(std::malloc(outSize));
    std::memcpy(in, input.constData(), inSize);
    std::memset(out, 0x5A, outSize);
    Call call;
    call.returned = entryPoint(out, in);
    if (const void *zero = std::memchr(out, 0, outSize)) {
        call.terminator = static_cast<const char *>(zero) - out;
        call.text = QByteArray(out, call.terminator);
    }
    std::free(out);
    std::free(in);
    return call;
}

// Empty when the call kept its side of the buffer contract.
QByteArray contractBreach(const Call &call)
{
    if (call.terminator < 0)
        return "no terminating zero within the bound";
    if (call.returned != call.terminator)
        return "returned " + QByteArray::number(call.returned) + ", text length "
            + QByteArray::number(call.terminator);
    return {};
}

QByteArray zenkaku(const QByteArray &input)
{
    return callBounded(ToZenkakuKana, input, kanaBound(input)).text;
}

QByteArray convert(char option, const QByteArray &input)
{
    const char selector[] = {option, '\0'};
    SetNkfOption(selector);
    return callBounded(NkfConvert, input, nkfBound(input)).text;
}

const char *expectedFor(const Fixture &row, char option)
{
    return option == 's' ? row.sjis : option == 'e' ? row.euc : row.jis;
}

const QByteArray toTwoByte("\x1b$B");
const QByteArray toAscii("\x1b(B");

// The longest start of a complete ISO-2022-JP text that, closed with
// ESC ( B where needed, still fits in bound bytes.
QByteArray fitJis(const QByteArray &full, qsizetype bound)
{
    QByteArray best;
    bool twoByte = false;
    qsizetype i = 0;
    while (i < full.size()) {
        if (full.mid(i, 3) == toTwoByte || full.mid(i, 3) == toAscii) {
            twoByte = full.mid(i, 3) == toTwoByte;
            i += 3;
            continue;
        }
        i += twoByte ? 2 : 1;
        const QByteArray candidate = full.left(i) + (twoByte ? toAscii : QByteArray());
        if (candidate.size() > bound)
            break;
        best = candidate;
    }
    return best;
}

bool isLead(uchar c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool isTrail(uchar c)
{
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// Whether out is clean text in the target encoding: nothing that should
// have been widened or dropped slipped through, and JIS ends in ASCII.
bool wellFormed(char option, const QByteArray &out)
{
    bool twoByte = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto c = uchar(out[i]);
        const auto next = i + 1 < out.size() ? uchar(out[i + 1]) : 0;
        if (option == 'j') {
            if (out.mid(i, 3) == toTwoByte || out.mid(i, 3) == toAscii) {
                if (twoByte == (out.mid(i, 3) == toTwoByte))
                    return false; // redundant escape
                twoByte = !twoByte;
                i += 2;
            } else if (c >= 0x80) {
                return false;
            } else if (twoByte) {
                if (c < 0x21 || c > 0x7E || next < 0x21 || next > 0x7E)
                    return false;
                ++i;
            }
        } else if (c >= 0x80) {
            const bool pair = option == 's'
                ? isLead(c) && isTrail(next)
                : c >= 0xA1 && c <= 0xFE && next >= 0xA1 && next <= 0xFE;
            if (!pair)
                return false;
            ++i;
        }
    }
    return !twoByte;
}

// Whether a half-width kana byte is left anywhere but as a trail byte.
bool hasHalfWidthKana(const QByteArray &out)
{
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto c = uchar(out[i]);
        if (isLead(c) && i + 1 < out.size() && isTrail(uchar(out[i + 1])))
            ++i;
        else if (c >= 0xA1 && c <= 0xDF)
            return true;
    }
    return false;
}

const char kOptions[] = {'s', 'e', 'j'};

const Fixture &fixtureNamed(const char *name)
{
    for (const Fixture &row : kWidening) {
        if (std::strcmp(row.name, name) == 0)
            return row;
    }
    qFatal("no fixture %s", name);
}

// Runs every entry point on input with exact-size buffers; returns what went
// wrong, or nothing.
QByteArray contractProblem(const QByteArray &input)
{
    const QByteArray tag = input.size() <= 16
        ? input.toHex()
        : QByteArray("input of size " + QByteArray::number(input.size()));
    const Call kana = callBounded(ToZenkakuKana, input, kanaBound(input));
    QByteArray breach = contractBreach(kana);
    if (!breach.isEmpty())
        return QByteArray(tag + " ToZenkakuKana: " + breach);
    if (hasHalfWidthKana(kana.text))
        return QByteArray(tag + " ToZenkakuKana left half-width kana");
    for (const char option : kOptions) {
        const char selector[] = {option, '\0'};
        SetNkfOption(selector);
        const Call call = callBounded(NkfConvert, input, nkfBound(input));
        breach = contractBreach(call);
        if (breach.isEmpty() && !wellFormed(option, call.text))
            breach = "malformed output " + call.text.toHex();
        if (!breach.isEmpty())
            return QByteArray(tag + " NkfConvert -" + option + ": " + breach);
    }
    return {};
}

} // namespace

class TestConv : public QObject
{
    Q_OBJECT

private slots:
    // Must run first: it checks the setting before any SetNkfOption call.
    void defaultsToJis();

    void toZenkakuKanaMatchesNkf_data();
    void toZenkakuKanaMatchesNkf();
    void toZenkakuKanaCopiesOtherBytes_data();
    void toZenkakuKanaCopiesOtherBytes();

    void nkfConvertMatchesNkf_data();
    void nkfConvertMatchesNkf();
    void nkfConvertDropsBytesWithoutTarget_data();
    void nkfConvertDropsBytesWithoutTarget();
    void setNkfOption_data();
    void setNkfOption();
    void nullArguments();

    void jisStaysWithinBound_data();
    void jisStaysWithinBound();
    void bufferContract_data();
    void bufferContract();
    void everyOneAndTwoByteInput();
    void randomInputs();

    void matchesNkfLive();
};

void TestConv::defaultsToJis()
{
    const Fixture &kanji = fixtureNamed("kanji 漢");
    const QByteArray input = hex(kanji.input);
    QCOMPARE(callBounded(NkfConvert, input, nkfBound(input)).text, hex(kanji.jis));
}

void TestConv::toZenkakuKanaMatchesNkf_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    for (const Fixture &row : kWidening)
        QTest::newRow(row.name) << hex(row.input) << hex(row.sjis);
}

void TestConv::toZenkakuKanaMatchesNkf()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(zenkaku(input), expected);
}

void TestConv::toZenkakuKanaCopiesOtherBytes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("trail byte in the kana range") << QByteArray("\x8a\xbf\x83\xa1");
    QTest::newRow("lead byte before a kana byte") << QByteArray("\x81\xb1\x81\xde");
    QTest::newRow("extension and user-defined codes")
        << QByteArray("\xed\x40\xfa\x5c\xfc\xfc\xf0\x40");
    QTest::newRow("undefined single bytes") << QByteArray("\x80\xa0\xfd\xfe\xff");
    QTest::newRow("lead byte with invalid trail") << QByteArray("\x81 \x81\x7f\x9f\xfd");
    QTest::newRow("lone lead byte at the end") << QByteArray("ab\x81");
    QTest::newRow("ASCII and controls") << QByteArray("\x01\t\x1b$B~\\\x7f");
}

void TestConv::toZenkakuKanaCopiesOtherBytes()
{
    QFETCH(QByteArray, input);
    QCOMPARE(zenkaku(input), input);
}

void TestConv::nkfConvertMatchesNkf_data()
{
    QTest::addColumn<char>("option");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    const auto add = [](const Fixture &row) {
        for (const char option : kOptions) {
            const QByteArray input = hex(row.input);
            QByteArray expected = hex(expectedFor(row, option));
            // A lone half-width kana needs 8 JIS bytes where the buffer
            // holds 6: the output stops early instead of overflowing.
            if (option == 'j')
                expected = fitJis(expected, nkfBound(input));
            QTest::addRow("%s -%c", row.name, option) << option << input << expected;
        }
    };
    for (const Fixture &row : kWidening)
        add(row);
    for (const Fixture &row : kExtensions)
        add(row);
}

void TestConv::nkfConvertMatchesNkf()
{
    QFETCH(char, option);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(convert(option, input), expected);
}

// nkf swallows the byte after an undefined byte or an orphaned lead byte;
// here only the offending byte goes, so the output equals that of the text
// without it.
void TestConv::nkfConvertDropsBytesWithoutTarget_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("without");
    QTest::newRow("80 between ASCII") << QByteArray("A\x80" "B") << QByteArray("AB");
    QTest::newRow("A0 FD FE FF") << QByteArray("A\xa0\xfd\xfe\xff" "B") << QByteArray("AB");
    QTest::newRow("80 before a kanji")
        << QByteArray("A\x80\x8a\xbf" "B") << QByteArray("A\x8a\xbf" "B");
    QTest::newRow("lead byte before a digit inside a kanji run")
        << QByteArray("\x8a\xbf\x81" "12") << QByteArray("\x8a\xbf" "12");
    QTest::newRow("lead byte before a line break")
        << QByteArray("\x8a\xbf\x9f\n\x8a\xbf") << QByteArray("\x8a\xbf\n\x8a\xbf");
    QTest::newRow("lead byte before 7F") << QByteArray("A\x81\x7f") << QByteArray("A\x7f");
    QTest::newRow("lead byte before FD") << QByteArray("A\xe0\xfd" "B") << QByteArray("AB");
    QTest::newRow("lead byte at the end of a kanji run")
        << QByteArray("\x8a\xbf\xe0") << QByteArray("\x8a\xbf");
    QTest::newRow("past the IBM extensions")
        << QByteArray("\x8a\xbf\xfc\x4c\xfc\xfc\x8a\xbf") << QByteArray("\x8a\xbf\x8a\xbf");
}

void TestConv::nkfConvertDropsBytesWithoutTarget()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, without);
    for (const char option : kOptions) {
        const QByteArray expected = convert(option, without);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(convert(option, input), expected);
    }
}

void TestConv::setNkfOption_data()
{
    QTest::addColumn<char>("before");
    QTest::addColumn<QByteArray>("argument"); // a null QByteArray passes nullptr
    QTest::addColumn<int>("result");
    QTest::addColumn<char>("after");
    QTest::newRow("s") << 'j' << QByteArray("s") << 0 << 's';
    QTest::newRow("e") << 's' << QByteArray("e") << 0 << 'e';
    QTest::newRow("j") << 'e' << QByteArray("j") << 0 << 'j';
    QTest::newRow("only the first character counts")
        << 'j' << QByteArray("euc") << 0 << 'e';
    QTest::newRow("null keeps e") << 'e' << QByteArray() << -1 << 'e';
    QTest::newRow("empty keeps s") << 's' << QByteArray("") << -1 << 's';
    QTest::newRow("upper case keeps e") << 'e' << QByteArray("S") << -1 << 'e';
    QTest::newRow("other letter keeps s") << 's' << QByteArray("x") << -1 << 's';
    QTest::newRow("leading space keeps e") << 'e' << QByteArray(" j") << -1 << 'e';
}

void TestConv::setNkfOption()
{
    QFETCH(char, before);
    QFETCH(QByteArray, argument);
    QFETCH(int, result);
    QFETCH(char, after);
    const Fixture &kanji = fixtureNamed("kanji 漢");
    const QByteArray input = hex(kanji.input);
    const char selector[] = {before, '\0'};
    QCOMPARE(SetNkfOption(selector), 0);
    QCOMPARE(SetNkfOption(argument.isNull() ? nullptr : argument.constData()), result);
    QCOMPARE(callBounded(NkfConvert, input, nkfBound(input)).text,
             hex(expectedFor(kanji, after)));
}

void TestConv::nullArguments()
{
    char out[4] = "xyz";
    QCOMPARE(ToZenkakuKana(out, nullptr), -1);
    QCOMPARE(out[0], '\0');
    QCOMPARE(ToZenkakuKana(nullptr, "a"), -1);
    out[0] = 'x';
    QCOMPARE(NkfConvert(out, nullptr), -1);
    QCOMPARE(out[0], '\0');
    QCOMPARE(NkfConvert(nullptr, "a"), -1);
}

// The repeated unit starts and ends in ASCII, so the whole text converts
// to the unit's conversion repeated, cut to fit when too long.
void TestConv::jisStaysWithinBound_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("whole");
    QTest::newRow("kana and ASCII flood") << QByteArray("\xb1" "A") << 5000 << false;
    QTest::newRow("kana with unmerged mark") << QByteArray("\xb1\xde" "A") << 3333 << false;
    QTest::newRow("kana pairs") << QByteArray("\xb6\xb2" "A") << 3333 << false;
    QTest::newRow("kanji and ASCII alternate") << QByteArray("\x8a\xbf" "a") << 3333 << true;
    QTest::newRow("kana runs") << QByteArray("\xb1\xb2\xb3\xb4" "a") << 2000 << true;
}

void TestConv::jisStaysWithinBound()
{
    QFETCH(QByteArray, unit);
    QFETCH(int, repeat);
    QFETCH(bool, whole);
    const QByteArray unitJis = convert('j', unit);
    QVERIFY(unitJis.endsWith(unit.back()));
    const QByteArray input = unit.repeated(repeat);
    const QByteArray ideal = unitJis.repeated(repeat);
    const qsizetype bound = nkfBound(input);
    const Call call = callBounded(NkfConvert, input, bound);
    const QByteArray breach = contractBreach(call);
    QVERIFY2(breach.isEmpty(), breach.constData());
    QCOMPARE(call.text, fitJis(ideal, bound));
    QCOMPARE(call.text == ideal, whole);
}

void TestConv::bufferContract_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one ASCII byte") << QByteArray("a");
    QTest::newRow("one kana") << QByteArray("\xb1");
    QTest::newRow("one lead byte") << QByteArray("\x81");
    QTest::newRow("10000 ASCII") << QByteArray(10000, 'a');
    QTest::newRow("10000 kana") << QByteArray(10000, '\xb1');
    QTest::newRow("10000 marks") << QByteArray(10000, '\xde');
    QTest::newRow("10000 kana and ASCII") << QByteArray("\xb1" "a").repeated(5000);
    QTest::newRow("10000 lead bytes") << QByteArray(10000, '\x81');
    QTest::newRow("10000 undefined bytes") << QByteArray(10000, '\x80');
    QTest::newRow("kanji ending in a lone lead byte")
        << QByteArray("\x8a\xbf").repeated(4999) + '\x81';
}

void TestConv::bufferContract()
{
    QFETCH(QByteArray, input);
    const QByteArray problem = contractProblem(input);
    QVERIFY2(problem.isEmpty(), problem.constData());
}

void TestConv::everyOneAndTwoByteInput()
{
    for (int first = 1; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            QByteArray input(1, char(first));
            if (second)
                input += char(second);
            const QByteArray problem = contractProblem(input);
            QVERIFY2(problem.isEmpty(), problem.constData());
        }
    }
}

void TestConv::randomInputs()
{
    QRandomGenerator random(932);
    for (int round = 0; round < 3000; ++round) {
        QByteArray input(random.bounded(round < 2990 ? 48 : 10000), '\0');
        for (char &byte : input) {
            // No zero, and no ESC, so escape sequences in JIS output are ours.
            do
                byte = char(random.bounded(1, 256));
            while (byte == '\x1b');
        }
        const QByteArray problem = contractProblem(input);
        QVERIFY2(problem.isEmpty(), problem.constData());
    }
}

// Every half-width kana pair and every double-byte code, one per line,
// against the installed nkf.
void TestConv::matchesNkfLive()
{
    const QString nkf = QStandardPaths::findExecutable(QStringLiteral("nkf"));
    if (nkf.isEmpty())
        QSKIP("nkf is not installed");
    QList<QByteArray> kanaLines;
    for (int first = 0xA1; first <= 0xDF; ++first) {
        kanaLines << QByteArray(1, char(first));
        for (int second = 0xA1; second <= 0xDF; ++second)
            kanaLines << QByteArray(1, char(first)) + char(second);
    }
    QList<QByteArray> lines = kanaLines;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (isLead(uchar(lead)) && isTrail(uchar(trail)))
                lines << QByteArray(1, char(lead)) + char(trail);
        }
    }
    for (const char option : kOptions) {
        QProcess process;
        process.start(nkf, {QStringLiteral("-S"), QStringLiteral("-m0"),
                            QString(QStringLiteral("-") + QLatin1Char(option))});
        QVERIFY(process.waitForStarted());
        process.write(lines.join('\n') + '\n');
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(120000));
        const QList<QByteArray> expected = process.readAllStandardOutput().split('\n');
        QCOMPARE(expected.size(), lines.size() + 1);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray want =
                option == 'j' ? fitJis(expected[i], nkfBound(lines[i])) : expected[i];
            const QByteArray got = convert(option, lines[i]);
            const QByteArray message = lines[i].toHex() + " -" + option + ": got "
                + got.toHex() + ", nkf " + want.toHex();
            QVERIFY2(got == want, message.constData());
            if (option == 's' && i < kanaLines.size())
                QCOMPARE(zenkaku(lines[i]), want);
        }
    }
}

QTEST_APPLESS_MAIN(TestConv)
#include "tst_conv.moc"
