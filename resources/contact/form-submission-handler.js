// Sends Velmora's contact form in the background and tells the user how it went.
// The form (#gform) posts its fields "message" and "email" to its own action
// address; a bad e-mail address shows #email-invalid, success shows #thankyou_message.
(function () {
  "use strict";

  var EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

  function encode(fields) {
    return Object.keys(fields).map(function (name) {
      return encodeURIComponent(name) + "=" + encodeURIComponent(fields[name]);
    }).join("&");
  }

  function handleSubmit(event) {
    event.preventDefault();
    var form = event.target;
    var email = form.elements.email.value.trim();
    var invalid = document.getElementById("email-invalid");
    if (!EMAIL.test(email)) {
      invalid.style.visibility = "visible";
      form.elements.email.focus();
      return;
    }
    invalid.style.visibility = "hidden";

    var button = form.querySelector("button");
    button.disabled = true;
    var request = new XMLHttpRequest();
    request.open("POST", form.action);
    request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    request.onreadystatechange = function () {
      if (request.readyState !== 4) {
        return;
      }
      button.disabled = false;
      if (request.status >= 200 && request.status < 300) {
        form.reset();
        form.style.display = "none";
        document.getElementById("thankyou_message").style.display = "block";
      } else {
        window.alert("No se pudo enviar el mensaje. Inténtalo de nuevo más tarde.");
      }
    };
    request.send(encode({ message: form.elements.message.value, email: email }));
  }

  function init() {
    var form = document.getElementById("gform");
    if (form) {
      form.addEventListener("submit", handleSubmit, false);
    }
  }

  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", init, false);
  } else {
    init();
  }
})();
