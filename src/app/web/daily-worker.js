// The daily worker's side of the messages: dates that come before the program is up wait for it.
var lumenDates = [];
var lumenReady = false;
Module.onRuntimeInitialized = function () {
  lumenReady = true;
  lumenDates.splice(0).forEach(function (date) { Module.ccall('lumen_daily_make', null, ['string'], [date]); });
};
self.onmessage = function (e) {
  if (lumenReady) Module.ccall('lumen_daily_make', null, ['string'], [String(e.data)]);
  else lumenDates.push(String(e.data));
};
