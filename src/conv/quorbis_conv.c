/*
 * Shift_JIS (code page 932) to Shift_JIS, ISO-2022-JP or EUC-JP. Double-byte
 * codes are converted with the JIS X 0208 row/cell arithmetic rather than
 * through Unicode, so every code keeps its row (NEC row 13 included) and the
 * results match nkf. The tables below were derived offline with iconv.
 */
#include "Quorbis.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

/* Full-width Shift_JIS forms of the half-width katakana, indexed from A1. */
static const uint16_t kana_full[63] = {
    /* A1 */ 0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342,
    /* A9 */ 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B,
    /* B1 */ 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,
    /* B9 */ 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E,
    /* C1 */ 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C,
    /* C9 */ 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,
    /* D1 */ 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A,
    /* D9 */ 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};

/*
 * NEC equivalent of each IBM extension character FA40..FC4B, in code order
 * with trail byte 7F skipped: the NEC-selected IBM extension (ED40..EEFC)
 * or NEC row 13 code that decodes to the same character.
 */
static const uint16_t ibm_to_nec[388] = {
    /* FA40 */ 0xEEEF, 0xEEF0, 0xEEF1, 0xEEF2, 0xEEF3, 0xEEF4, 0xEEF5, 0xEEF6,
    /* FA48 */ 0xEEF7, 0xEEF8, 0x8754, 0x8755, 0x8756, 0x8757, 0x8758, 0x8759,
    /* FA50 */ 0x875A, 0x875B, 0x875C, 0x875D, 0xEEF9, 0xEEFA, 0xEEFB, 0xEEFC,
    /* FA58 */ 0x878A, 0x8782, 0x8784, 0x879A, 0xED40, 0xED41, 0xED42, 0xED43,
    /* FA60 */ 0xED44, 0xED45, 0xED46, 0xED47, 0xED48, 0xED49, 0xED4A, 0xED4B,
    /* FA68 */ 0xED4C, 0xED4D, 0xED4E, 0xED4F, 0xED50, 0xED51, 0xED52, 0xED53,
    /* FA70 */ 0xED54, 0xED55, 0xED56, 0xED57, 0xED58, 0xED59, 0xED5A, 0xED5B,
    /* FA78 */ 0xED5C, 0xED5D, 0xED5E, 0xED5F, 0xED60, 0xED61, 0xED62, 0xED63,
    /* FA81 */ 0xED64, 0xED65, 0xED66, 0xED67, 0xED68, 0xED69, 0xED6A, 0xED6B,
    /* FA89 */ 0xED6C, 0xED6D, 0xED6E, 0xED6F, 0xED70, 0xED71, 0xED72, 0xED73,
    /* FA91 */ 0xED74, 0xED75, 0xED76, 0xED77, 0xED78, 0xED79, 0xED7A, 0xED7B,
    /* FA99 */ 0xED7C, 0xED7D, 0xED7E, 0xED80, 0xED81, 0xED82, 0xED83, 0xED84,
    /* FAA1 */ 0xED85, 0xED86, 0xED87, 0xED88, 0xED89, 0xED8A, 0xED8B, 0xED8C,
    /* FAA9 */ 0xED8D, 0xED8E, 0xED8F, 0xED90, 0xED91, 0xED92, 0xED93, 0xED94,
    /* FAB1 */ 0xED95, 0xED96, 0xED97, 0xED98, 0xED99, 0xED9A, 0xED9B, 0xED9C,
    /* FAB9 */ 0xED9D, 0xED9E, 0xED9F, 0xEDA0, 0xEDA1, 0xEDA2, 0xEDA3, 0xEDA4,
    /* FAC1 */ 0xEDA5, 0xEDA6, 0xEDA7, 0xEDA8, 0xEDA9, 0xEDAA, 0xEDAB, 0xEDAC,
    /* FAC9 */ 0xEDAD, 0xEDAE, 0xEDAF, 0xEDB0, 0xEDB1, 0xEDB2, 0xEDB3, 0xEDB4,
    /* FAD1 */ 0xEDB5, 0xEDB6, 0xEDB7, 0xEDB8, 0xEDB9, 0xEDBA, 0xEDBB, 0xEDBC,
    /* FAD9 */ 0xEDBD, 0xEDBE, 0xEDBF, 0xEDC0, 0xEDC1, 0xEDC2, 0xEDC3, 0xEDC4,
    /* FAE1 */ 0xEDC5, 0xEDC6, 0xEDC7, 0xEDC8, 0xEDC9, 0xEDCA, 0xEDCB, 0xEDCC,
    /* FAE9 */ 0xEDCD, 0xEDCE, 0xEDCF, 0xEDD0, 0xEDD1, 0xEDD2, 0xEDD3, 0xEDD4,
    /* FAF1 */ 0xEDD5, 0xEDD6, 0xEDD7, 0xEDD8, 0xEDD9, 0xEDDA, 0xEDDB, 0xEDDC,
    /* FAF9 */ 0xEDDD, 0xEDDE, 0xEDDF, 0xEDE0, 0xEDE1, 0xEDE2, 0xEDE3, 0xEDE4,
    /* FB44 */ 0xEDE5, 0xEDE6, 0xEDE7, 0xEDE8, 0xEDE9, 0xEDEA, 0xEDEB, 0xEDEC,
    /* FB4C */ 0xEDED, 0xEDEE, 0xEDEF, 0xEDF0, 0xEDF1, 0xEDF2, 0xEDF3, 0xEDF4,
    /* FB54 */ 0xEDF5, 0xEDF6, 0xEDF7, 0xEDF8, 0xEDF9, 0xEDFA, 0xEDFB, 0xEDFC,
    /* FB5C */ 0xEE40, 0xEE41, 0xEE42, 0xEE43, 0xEE44, 0xEE45, 0xEE46, 0xEE47,
    /* FB64 */ 0xEE48, 0xEE49, 0xEE4A, 0xEE4B, 0xEE4C, 0xEE4D, 0xEE4E, 0xEE4F,
    /* FB6C */ 0xEE50, 0xEE51, 0xEE52, 0xEE53, 0xEE54, 0xEE55, 0xEE56, 0xEE57,
    /* FB74 */ 0xEE58, 0xEE59, 0xEE5A, 0xEE5B, 0xEE5C, 0xEE5D, 0xEE5E, 0xEE5F,
    /* FB7C */ 0xEE60, 0xEE61, 0xEE62, 0xEE63, 0xEE64, 0xEE65, 0xEE66, 0xEE67,
    /* FB85 */ 0xEE68, 0xEE69, 0xEE6A, 0xEE6B, 0xEE6C, 0xEE6D, 0xEE6E, 0xEE6F,
    /* FB8D */ 0xEE70, 0xEE71, 0xEE72, 0xEE73, 0xEE74, 0xEE75, 0xEE76, 0xEE77,
    /* FB95 */ 0xEE78, 0xEE79, 0xEE7A, 0xEE7B, 0xEE7C, 0xEE7D, 0xEE7E, 0xEE80,
    /* FB9D */ 0xEE81, 0xEE82, 0xEE83, 0xEE84, 0xEE85, 0xEE86, 0xEE87, 0xEE88,
    /* FBA5 */ 0xEE89, 0xEE8A, 0xEE8B, 0xEE8C, 0xEE8D, 0xEE8E, 0xEE8F, 0xEE90,
    /* FBAD */ 0xEE91, 0xEE92, 0xEE93, 0xEE94, 0xEE95, 0xEE96, 0xEE97, 0xEE98,
    /* FBB5 */ 0xEE99, 0xEE9A, 0xEE9B, 0xEE9C, 0xEE9D, 0xEE9E, 0xEE9F, 0xEEA0,
    /* FBBD */ 0xEEA1, 0xEEA2, 0xEEA3, 0xEEA4, 0xEEA5, 0xEEA6, 0xEEA7, 0xEEA8,
    /* FBC5 */ 0xEEA9, 0xEEAA, 0xEEAB, 0xEEAC, 0xEEAD, 0xEEAE, 0xEEAF, 0xEEB0,
    /* FBCD */ 0xEEB1, 0xEEB2, 0xEEB3, 0xEEB4, 0xEEB5, 0xEEB6, 0xEEB7, 0xEEB8,
    /* FBD5 */ 0xEEB9, 0xEEBA, 0xEEBB, 0xEEBC, 0xEEBD, 0xEEBE, 0xEEBF, 0xEEC0,
    /* FBDD */ 0xEEC1, 0xEEC2, 0xEEC3, 0xEEC4, 0xEEC5, 0xEEC6, 0xEEC7, 0xEEC8,
    /* FBE5 */ 0xEEC9, 0xEECA, 0xEECB, 0xEECC, 0xEECD, 0xEECE, 0xEECF, 0xEED0,
    /* FBED */ 0xEED1, 0xEED2, 0xEED3, 0xEED4, 0xEED5, 0xEED6, 0xEED7, 0xEED8,
    /* FBF5 */ 0xEED9, 0xEEDA, 0xEEDB, 0xEEDC, 0xEEDD, 0xEEDE, 0xEEDF, 0xEEE0,
    /* FC40 */ 0xEEE1, 0xEEE2, 0xEEE3, 0xEEE4, 0xEEE5, 0xEEE6, 0xEEE7, 0xEEE8,
    /* FC48 */ 0xEEE9, 0xEEEA, 0xEEEB, 0xEEEC,
};

/* IBM extension characters that also have a JIS X 0208 code; that code
 * wins over the NEC one, as in nkf and Windows. */
static unsigned jis_twin(unsigned ibm)
{
    switch (ibm) {
    case 0xFA54: return 0x81CA; /* ￢ */
    case 0xFA5B: return 0x81E6; /* ∵ */
    default: return 0;
    }
}

static char selected_option = 'j';

static int is_lead(unsigned c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

static int is_trail(unsigned c)
{
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

static int is_kana(unsigned c)
{
    return c >= 0xA1 && c <= 0xDF;
}

/* Full-width code for the half-width kana at p; *used becomes 2 when the
 * following voiced or semi-voiced mark was merged into it. p[1] is at worst
 * the terminating zero. */
static unsigned widen_kana(const unsigned char *p, size_t *used)
{
    const unsigned c = p[0];
    const unsigned code = kana_full[c - 0xA1];
    const int voicable = (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE);

    *used = 2;
    if (p[1] == 0xDE && c == 0xB3)
        return 0x8394; /* ヴ sits apart from the other voiced kana */
    if (p[1] == 0xDE && voicable)
        return code + 1;
    if (p[1] == 0xDF && c >= 0xCA && c <= 0xCE)
        return code + 2;
    *used = 1;
    return code;
}

/* Position of an IBM extension code in ibm_to_nec, or -1. */
static int ibm_index(unsigned code)
{
    const unsigned lead = code >> 8, trail = code & 0xFF;
    unsigned i;

    if (lead < 0xFA || lead > 0xFC)
        return -1;
    i = (lead - 0xFA) * 188 + (trail - 0x40) - (trail > 0x7F);
    return i < sizeof ibm_to_nec / sizeof ibm_to_nec[0] ? (int)i : -1;
}

static unsigned ibm_code(int i)
{
    unsigned trail = 0x40 + (unsigned)i % 188;

    if (trail >= 0x7F)
        ++trail;
    return ((0xFA + (unsigned)i / 188) << 8) | trail;
}

/* The double-byte code to encode for the given output, or 0 to drop it.
 * As in nkf: the user-defined area has no EUC-JP or JIS code, IBM codes go
 * there by their NEC twins, Shift_JIS output turns NEC-selected codes into
 * IBM ones, and codes past FC4B are undefined. */
static unsigned target_code(unsigned code, char option)
{
    const unsigned lead = code >> 8;
    int i;

    if (lead >= 0xF0 && lead <= 0xF9)
        return option == 's' ? code : 0;
    if (lead >= 0xFA) {
        i = ibm_index(code);
        if (i < 0)
            return 0;
        if (jis_twin(code))
            return jis_twin(code);
        return option == 's' ? code : ibm_to_nec[i];
    }
    if (option == 's' && (lead == 0xED || lead == 0xEE)) {
        for (i = 0; i < (int)(sizeof ibm_to_nec / sizeof ibm_to_nec[0]); ++i) {
            if (ibm_to_nec[i] == code) {
                const unsigned ibm = ibm_code(i);
                return jis_twin(ibm) ? jis_twin(ibm) : ibm;
            }
        }
    }
    return code;
}

/* Shift_JIS lead/trail to JIS X 0208 row/cell, each plus 0x20. Each lead
 * byte covers two rows; trail bytes from 9F on belong to the second one. */
static unsigned sjis_to_jis(unsigned code)
{
    const unsigned lead = code >> 8, trail = code & 0xFF;
    unsigned row = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2 + 1;
    unsigned cell;

    if (trail >= 0x9F) {
        ++row;
        cell = trail - 0x9E;
    } else {
        cell = trail - (trail < 0x7F ? 0x3F : 0x40);
    }
    return ((row + 0x20) << 8) | (cell + 0x20);
}

QUORBIS_API int ToZenkakuKana(char *output, const char *input)
{
    const unsigned char *p = (const unsigned char *)input;
    unsigned char *out = (unsigned char *)output;
    size_t len = 0;

    if (!output)
        return -1;
    if (!input) {
        *output = '\0';
        return -1;
    }
    while (*p) {
        const unsigned c = *p;
        size_t used = 1;

        if (is_lead(c) && is_trail(p[1])) {
            out[len++] = (unsigned char)c;
            out[len++] = p[1];
            used = 2;
        } else if (is_kana(c)) {
            const unsigned code = widen_kana(p, &used);
            out[len++] = (unsigned char)(code >> 8);
            out[len++] = (unsigned char)code;
        } else {
            out[len++] = (unsigned char)c;
        }
        p += used;
    }
    out[len] = '\0';
    return (int)len;
}

QUORBIS_API int SetNkfOption(const char *option)
{
    if (!option)
        return -1;
    switch (option[0]) {
    case 's':
    case 'j':
    case 'e':
        selected_option = option[0];
        return 0;
    default:
        return -1;
    }
}

QUORBIS_API int NkfConvert(char *output, const char *input)
{
    static const unsigned char to_two_byte[3] = {0x1B, '$', 'B'};
    static const unsigned char to_ascii[3] = {0x1B, '(', 'B'};
    const unsigned char *p = (const unsigned char *)input;
    unsigned char *out = (unsigned char *)output;
    const char option = selected_option;
    size_t cap, len = 0;
    int two_byte = 0; /* JIS output is between ESC $ B and ESC ( B */

    if (!output)
        return -1;
    if (!input) {
        *output = '\0';
        return -1;
    }
    cap = 3 * (strlen(input) + 1);
    while (*p) {
        const unsigned c = *p;
        unsigned char bytes[5];
        size_t n = 0, used = 1;
        int two_byte_after = 0;

        if (c < 0x80) {
            if (two_byte) {
                memcpy(bytes, to_ascii, 3);
                n = 3;
            }
            bytes[n++] = (unsigned char)c;
        } else {
            unsigned code = 0;

            if (is_kana(c)) {
                code = widen_kana(p, &used);
            } else if (is_lead(c) && is_trail(p[1])) {
                code = target_code((c << 8) | p[1], option);
                used = 2;
            }
            /* Undefined single bytes (80, A0, FD..FF) and a lead byte
             * without its trail byte are dropped alone, so that the next
             * byte still counts. */
            if (!code) {
                p += used;
                continue;
            }
            if (option == 's') {
                bytes[n++] = (unsigned char)(code >> 8);
                bytes[n++] = (unsigned char)code;
            } else {
                unsigned jis = sjis_to_jis(code);

                if (option == 'e') {
                    jis |= 0x8080;
                } else {
                    if (!two_byte) {
                        memcpy(bytes, to_two_byte, 3);
                        n = 3;
                    }
                    two_byte_after = 1;
                }
                bytes[n++] = (unsigned char)(jis >> 8);
                bytes[n++] = (unsigned char)jis;
            }
        }
        /* Always leave room for the closing ESC ( B. */
        if (len + n + (two_byte_after ? 3 : 0) > cap)
            break;
        memcpy(out + len, bytes, n);
        len += n;
        two_byte = two_byte_after;
        p += used;
    }
    if (two_byte) {
        memcpy(out + len, to_ascii, 3);
        len += 3;
    }
    out[len] = '\0';
    return (int)len;
}
