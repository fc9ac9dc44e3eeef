
export default class OstrixActiveWindowExtension extends Extension {
    enable() {
        this._reporter = new OstrixActiveWindow();
        this._reporter.enable();
    }

    disable() {
        this._reporter?.disable();
        this._reporter = null;
    }
}
