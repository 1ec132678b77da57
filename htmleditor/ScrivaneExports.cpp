// The flat exports through which the e-mail library drives the HTML editor.
#define SCRIVANE_EXPORT extern "C" __attribute__((visibility("default")))
