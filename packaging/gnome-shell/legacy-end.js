
function init() {
    return new OstrixActiveWindow();
}
