/* A loadable module that exports no VST 2 entry point. */
int renderNotAPlugin(void) { return 0; }
