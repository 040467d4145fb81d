/* Configure-time helper: prints the libsodium password-hash string of the
 * text in the environment variable KD_PWHASH_INPUT. The text comes through
 * the environment, not the command line, so it never shows in a process
 * list. */
#include <sodium.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
  const char* text = getenv("KD_PWHASH_INPUT");
  char out[crypto_pwhash_STRBYTES];
  if (!text || sodium_init() < 0) return 1;
  if (crypto_pwhash_str(out, text, strlen(text), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return 2;
  fputs(out, stdout);
  return 0;
}
