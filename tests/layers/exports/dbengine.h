/* Two C entry points, of which the library below exports one. */
int dbengine_open(const char* engine, const char* target, const char* user, const char* password, void** out);
void dbengine_close(void* db);
