// A loadable module that is no VST 2 plug-in: it exports no entry point.
int kaltroNotAPlugin(void) { return 0; }
