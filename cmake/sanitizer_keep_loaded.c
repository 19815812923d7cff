/* Sanitizer test builds only: libraries stay mapped until exit, so the leak report can
   name the module (a GL driver, say) behind every allocation and apply the suppressions. */
int dlclose(void* pHandle)
{
    (void)pHandle;
    return 0;
}
