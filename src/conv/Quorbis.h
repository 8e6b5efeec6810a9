/*
 * Companion conversion library: Shift_JIS (code page 932) text to the
 * encodings Japanese search engines expect. Plain C, no dependencies.
 *
 * Inputs are zero-terminated; bytes that are not valid code page 932 never
 * make a call read past the terminating zero.
 */
#ifndef QUORBIS_H
#define QUORBIS_H

#if defined(__GNUC__)
#define QUORBIS_API __attribute__((visibility("default")))
#else
#define QUORBIS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Copies input to output with each half-width katakana (A1..DF) replaced by
 * its full-width Shift_JIS form; a following voiced or semi-voiced mark is
 * merged when the combined kana exists (ｶﾞ → ガ), otherwise it becomes ゛ or
 * ゜. All other bytes, double-byte characters included, are copied as they
 * are. output needs 2 * strlen(input) + 1 bytes.
 * Returns the number of bytes written before the terminating zero, or -1
 * when output or input is NULL (output, if any, then holds "").
 */
QUORBIS_API int ToZenkakuKana(char *output, const char *input);

/*
 * Selects the encoding of later NkfConvert calls by the first character of
 * option: 's' Shift_JIS, 'j' ISO-2022-JP (the initial setting), 'e' EUC-JP.
 * Returns 0, or -1 and keeps the setting for anything else. The setting is
 * process-wide and not guarded against concurrent calls.
 */
QUORBIS_API int SetNkfOption(const char *option);

/*
 * Converts Shift_JIS input to the selected encoding, widening half-width
 * katakana as ToZenkakuKana does. Bytes that have no place in the target
 * encoding are dropped. output needs 3 * (strlen(input) + 1) + 1 bytes; in
 * the rare case that is too short for ISO-2022-JP (short runs of half-width
 * kana), the output stops after the last whole character that still leaves
 * room to switch back to ASCII.
 * Returns the number of bytes written before the terminating zero, or -1
 * when output or input is NULL (output, if any, then holds "").
 */
QUORBIS_API int NkfConvert(char *output, const char *input);

#ifdef __cplusplus
}
#endif

#endif /* QUORBIS_H */
