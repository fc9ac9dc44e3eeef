// The resource library's own translation unit; the data comes in as a ready object file.
namespace OstrixResources {
int anchor = 0;
}
